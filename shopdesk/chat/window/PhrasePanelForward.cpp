/*
 * Sorts messages by their dynamic type; an HTTP message without an answer counts as not handled.
 */
#include "chat/window/PhrasePanelForward.h"

#include "bus/UiParamHttp.h"
#include "phrases/ShortcutPhrasePanel.h"

bool PhrasePanelForward::Update(UiParam* param)
{
    if (auto* answer = dynamic_cast<UiParamHttp*>(param))
        return answer->GetAnswer() && panel_->OnHttpResult(answer->GetAnswer());
    return panel_->OnUiUpdate(param);
}
