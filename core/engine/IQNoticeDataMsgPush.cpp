/*
 * Takes the id from the notice's JSON object; a value of another kind makes as_object throw, which
 * ParseData catches.
 */
#include "IQNoticeDataMsgPush.h"

#include "ReadJsonField.h"

void IQNoticeDataMsgPush::Parase(const web::json::value& value)
{
    ReadJsonField(value.as_object(), "id", id_);
}
