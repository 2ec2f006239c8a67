#pragma once

// The kinds of account the platform tells apart by number, in its records ("idType") and at the
// start of a jid ("<kind>_..."): a buyer, a seller (a shop's own account) and a seller's service
// staff, the merchant's colleagues.
namespace AccountKind
{
constexpr int Buyer = 1;
constexpr int Seller = 2;
constexpr int Staff = 3;
}
