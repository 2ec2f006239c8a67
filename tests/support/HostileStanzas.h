#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// Generators of hostile stanzas for the test platform's streamed sends: each call makes the
// next piece (an empty one ends the stanza), so that no stanza is ever held whole.
namespace HostileStanzas
{
const std::size_t PieceBytes = 64 * 1024;

inline std::string MessageHead(const std::string& from, const std::string& to)
{
    return "<message type='chat' id='hostile' from='" + from + "' to='" + to + "'";
}

// `head`, then `count` repeats of `unit` (each made from its index), then `tail`.
inline std::function<std::string()> Repeat(std::string head, std::uint64_t count,
                                           std::function<std::string(std::uint64_t)> unit, std::string tail)
{
    auto made = std::make_shared<std::uint64_t>(0);
    auto headSent = std::make_shared<bool>(false);
    auto tailSent = std::make_shared<bool>(false);
    return [=]() -> std::string {
        // An empty head is no piece: it would end the stanza.
        if (!*headSent)
        {
            *headSent = true;
            if (!head.empty())
                return head;
        }
        std::string piece;
        while (*made < count && piece.size() < PieceBytes)
            piece += unit((*made)++);
        if (!piece.empty())
            return piece;
        if (*tailSent)
            return std::string();
        *tailSent = true;
        return tail;
    };
}

// A message whose body holds elements nested `depth` deep.
inline std::function<std::string()> Deep(const std::string& from, const std::string& to, std::uint64_t depth)
{
    auto inner = std::make_shared<std::function<std::string()>>(
        Repeat(std::string(), depth, [](std::uint64_t) { return std::string("</a>"); }, "</body></message>"));
    auto outer = Repeat(MessageHead(from, to) + "><body>", depth, [](std::uint64_t) { return std::string("<a>"); },
                        std::string());
    auto outerDone = std::make_shared<bool>(false);
    return [=]() -> std::string {
        if (!*outerDone)
        {
            std::string piece = outer();
            if (!piece.empty())
                return piece;
            *outerDone = true;
        }
        return (*inner)();
    };
}

// A message body of `bytes` characters that never closes.
inline std::function<std::string()> EndlessText(const std::string& from, const std::string& to, std::uint64_t bytes)
{
    const std::string block(PieceBytes, 'x');
    return Repeat(MessageHead(from, to) + "><body>", bytes / PieceBytes, [block](std::uint64_t) { return block; },
                  std::string());
}

// A message with `count` attributes of its own and a short body.
inline std::function<std::string()> ManyAttributes(const std::string& from, const std::string& to,
                                                   std::uint64_t count)
{
    return Repeat(MessageHead(from, to), count,
                  [](std::uint64_t i) { return " a" + std::to_string(i) + "='" + std::to_string(i) + "'"; },
                  "><body>attributes</body></message>");
}
}
