#include "app/ProgramAssembly.h"

// Every test program of the GUI program finds the bus assembled as the program's start-up
// leaves it, before its first case asks for it.
namespace
{
[[maybe_unused]] const bool assembled = (ProgramAssembly::Install(), true);
}
