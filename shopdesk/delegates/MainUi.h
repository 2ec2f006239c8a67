#pragma once

#include <map>
#include <memory>

#include "AskCommentManager.h"
#include "MessageNoticeManager.h"
#include "ShortcutPhraseData.h"
#include "bus/ModuleFactory.h"

class AppDelegate;
class HttpUiDelegate;
class UiParam;
class UiUpdateBase;
class XmppUiDelegate;
class wxEvent;

// The UI bus: the registry of modules by id, synchronous dispatch, the module factory, the
// three delegates that carry the engine's callbacks onto the UI thread, and three caches of
// the engine. UI thread only; nothing here locks.
class MainUi
{
public:
    static MainUi* Instance();
    ~MainUi();
    MainUi(const MainUi&) = delete;
    MainUi& operator=(const MainUi&) = delete;

    // False when the message was dropped or refused, otherwise the module's answer.
    bool Dispatch(UiParam* param);
    // Forgets the module's entry; the module closes or deletes itself.
    void RemoveModule(UiUpdateBase* module);
    // Modules 3, 4 and 1 look at the event; module 2's answer is the answer.
    int FilterEvent(wxEvent& event);

    bool IsRegistered(int id) const { return modules_.count(id) != 0; }
    ModuleFactory& GetFactory() { return factory_; }

    ShortcutPhraseData& GetShortcutPhraseData() { return shortcutPhraseData_; }
    MessageNoticeManager& GetMessageNoticeManager() { return messageNoticeManager_; }
    AskCommentManager& GetAskCommentManager() { return askCommentManager_; }
    HttpUiDelegate& GetHttpDelegate() { return *httpDelegate_; }
    XmppUiDelegate& GetXmppDelegate() { return *xmppDelegate_; }
    AppDelegate& GetAppDelegate() { return *appDelegate_; }

private:
    MainUi();
    UiUpdateBase* CreateModule(int id);
    int FilterEventOf(int id, wxEvent& event);

    // Built in this order and destroyed in reverse: the delegates go first, while the caches
    // they may reach still exist.
    ShortcutPhraseData shortcutPhraseData_;
    MessageNoticeManager messageNoticeManager_;
    AskCommentManager askCommentManager_;
    std::map<int, UiUpdateBase*> modules_;
    ModuleFactory factory_;
    std::unique_ptr<HttpUiDelegate> httpDelegate_;
    std::unique_ptr<XmppUiDelegate> xmppDelegate_;
    std::unique_ptr<AppDelegate> appDelegate_;
};
