#pragma once

#include <string>

#include <cpprest/json.h>

#include "CannedReply.h"
#include "FileServer.h"
#include "RecordedRequest.h"
#include "XmppLoginRecord.h"

// The JSON form of what travels between the control listener and its remote client. Bodies
// and raw texts may hold any bytes (pictures, broken UTF-8 a test sends on purpose), so they
// travel in base64; headers keep the order in which the server holds them.
class ControlJson
{
public:
    static web::json::value Encode(const CannedReply& reply);
    static CannedReply DecodeCannedReply(const web::json::value& json);

    static web::json::value Encode(const RecordedRequest& request);
    static RecordedRequest DecodeRecordedRequest(const web::json::value& json);

    static web::json::value Encode(const XmppLoginRecord& login);
    static XmppLoginRecord DecodeLoginRecord(const web::json::value& json);

    static web::json::value Encode(const FileServer::Request& upload);
    static FileServer::Request DecodeUpload(const web::json::value& json);

    static web::json::value Encode(const FileServer::Reply& reply);
    static FileServer::Reply DecodeUploadReply(const web::json::value& json);

    static web::json::value Bytes(const std::string& bytes);
    static std::string DecodeBytes(const web::json::value& json);
};
