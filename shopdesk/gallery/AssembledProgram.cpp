#include "app/ProgramAssembly.h"

// The gallery's windows find the bus assembled as the program's start-up leaves it.
namespace
{
[[maybe_unused]] const bool assembled = (ProgramAssembly::Install(), true);
}
