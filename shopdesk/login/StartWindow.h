#pragma once

#include "BorderlessDialog.h"
#include "UiUpdateBase.h"

// The first window until the login window exists: the product's name and version, and a close
// button that ends the program.
class StartWindow : public BorderlessDialog, public UiUpdateBase
{
public:
    explicit StartWindow(wxWindow* parent);

    bool Update(UiParam* param) override;
    void Close() override;

protected:
    void ProcessClose() override;

private:
    void BuildContent();
};
