/*
 * Read puts the stream, buffer and limit into one shared state, and ReadPieces chains one read
 * after another on it. A read of zero bytes ends the chain, and the collected text is then moved
 * out.
 */
#include "BoundedReplyBody.h"

#include <memory>

#include <cpprest/containerstream.h>

#include "ReplyTooLargeException.h"

namespace
{
const std::size_t ReplyPieceBytes = 64 * 1024;

struct BodyReading
{
    Concurrency::streams::istream body;
    Concurrency::streams::container_buffer<std::string> received;
    std::size_t limit;
    std::function<void()> onTooLarge;
    // The buffer grows by a whole piece before each read: only this much of it was read.
    std::size_t size = 0;
};

// Each continuation holds the shared pointer, which keeps the buffer alive while a read is
// pending.
pplx::task<void> ReadPieces(const std::shared_ptr<BodyReading>& reading)
{
    return reading->body.read(reading->received, ReplyPieceBytes).then([reading](std::size_t read) {
        if (read == 0)
            return pplx::task_from_result();
        reading->size += read;
        // Exactly the limit passes: with 100000, pieces of 65536 and 34464 bytes are accepted, one
        // byte more fails.
        if (reading->size > reading->limit)
        {
            if (reading->onTooLarge)
                reading->onTooLarge();
            throw ReplyTooLargeException(reading->limit);
        }
        return ReadPieces(reading);
    });
}
}

pplx::task<std::string> BoundedReplyBody::Read(const web::http::http_response& reply, std::size_t limit,
                                               std::function<void()> onTooLarge)
{
    if (!reply.body().is_valid())
        return pplx::task_from_result(std::string());
    auto reading = std::make_shared<BodyReading>(BodyReading{reply.body(), {}, limit, std::move(onTooLarge), 0});
    return ReadPieces(reading).then([reading] {
        std::string body = std::move(reading->received.collection());
        // Cuts off the part of the last piece that was grown but never filled.
        body.resize(reading->size);
        return body;
    });
}
