#pragma once

#include <wx/clntdata.h>

// An int carried by a list item.
class Int32ClientData : public wxClientData
{
public:
    explicit Int32ClientData(int value) : m_value(value) {}
    int GetData() const { return m_value; }

private:
    int m_value;
};
