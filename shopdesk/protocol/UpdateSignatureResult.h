#pragma once

#include "protocol/BooleanReplyResult.h"

// The answer to saving the signature or a buyer's star mark.
class UpdateSignatureResult : public BooleanReplyResult
{
};
