#include "IQNoticeDataBase.h"

#include <exception>

void IQNoticeDataBase::ParseData(wxString text)
{
    try
    {
        Parase(web::json::value::parse(text.utf8_string()));
        ok_ = true;
    }
    catch (const std::exception&)
    {
        // The notice still goes to the GUI program, which checks the flag.
        ok_ = false;
    }
}
