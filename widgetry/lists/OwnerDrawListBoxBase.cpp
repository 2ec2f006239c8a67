/*
 * Defines the destructor once, outside the header that declares it.
 */
#include "OwnerDrawListBoxBase.h"

OwnerDrawListBoxBase::~OwnerDrawListBoxBase() = default;
