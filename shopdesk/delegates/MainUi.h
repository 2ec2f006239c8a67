#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "AskCommentManager.h"
#include "MessageNoticeManager.h"
#include "ShortcutPhraseData.h"
#include "bus/ModuleFactory.h"
#include "bus/UiAddress.h"
#include "bus/UiParam.h"

class HttpUiDelegate;
class ISession;
class UiUpdateBase;
class XmppUiDelegate;
class wxEvent;

// The UI bus: the registry of modules by id, synchronous dispatch, the module factory, the
// two delegates that carry the engine's callbacks onto the UI thread, the session lifecycle,
// and three caches of the engine. UI thread only; nothing here locks.
class MainUi
{
public:
    using SessionMaker = std::function<std::unique_ptr<ISession>(MainUi* mainUi)>;

    // What only the program above the windows knows: the class built for each module id and
    // its session lifecycle. Handed over at start-up, before the first `Instance()`.
    static void Assemble(std::map<int, ModuleFactory::Creator> catalogue, SessionMaker makeSession);
    // Throws std::logic_error when nothing was assembled.
    static MainUi* Instance();
    ~MainUi();
    MainUi(const MainUi&) = delete;
    MainUi& operator=(const MainUi&) = delete;

    // False when the message was dropped or refused, otherwise the module's answer.
    bool Dispatch(UiParam* param);
    // Dispatches a message that carries no data.
    bool Send(UiAddress address);
    // Forgets the module's entry; the module closes or deletes itself.
    void RemoveModule(UiUpdateBase* module);
    // Modules built when the first message for them comes instead of now (windows the merchant
    // cannot see yet). Such a message first builds the module with a create, after the deferred
    // modules handed before it, so they are built in the order given (a window takes the top
    // window of its moment as parent); a close for a module not built yet only forgets it.
    void DeferModules(std::vector<int> ids);
    // A message without data for a module that may still be deferred, delivered once the UI
    // thread is idle, so that what the merchant sees now draws before an unseen window is
    // built. Until then the module's notices wait with it, in order; any other message builds
    // the module at once, after what waited.
    void PostWhenIdle(UiAddress address);
    // Modules 3, 4 and 1 look at the event; module 2's answer is the answer.
    int FilterEvent(wxEvent& event);

    bool IsRegistered(int id) const { return modules_.count(id) != 0; }
    ModuleFactory& GetFactory() { return factory_; }

    ShortcutPhraseData& GetShortcutPhraseData() { return shortcutPhraseData_; }
    MessageNoticeManager& GetMessageNoticeManager() { return messageNoticeManager_; }
    AskCommentManager& GetAskCommentManager() { return askCommentManager_; }
    HttpUiDelegate& GetHttpDelegate() { return *httpDelegate_; }
    XmppUiDelegate& GetXmppDelegate() { return *xmppDelegate_; }
    ISession& GetSession() { return *session_; }

private:
    struct Assembly
    {
        std::map<int, ModuleFactory::Creator> catalogue;
        SessionMaker makeSession;
    };
    static Assembly& Assembled();

    MainUi();
    UiUpdateBase* CreateModule(int id);
    bool Deliver(UiParam* param);
    bool IsDeferred(int id) const;
    // Builds a deferred module for its first message after those handed before it, each
    // followed by the messages held for it. With the message's own create: that create's
    // answer; otherwise whether the module exists.
    bool BuildDeferred(int id, UiParam* create);
    bool BuildModule(int id);
    void DeliverHeld(int id);
    void DeliverAllHeld();
    bool IsHolding(int id) const;
    static bool CanWait(const UiParam& param);
    void ForgetDeferred(int id);
    int FilterEventOf(int id, wxEvent& event);

    // Built in this order and destroyed in reverse: the delegates go first, while the caches
    // they may reach still exist.
    ShortcutPhraseData shortcutPhraseData_;
    MessageNoticeManager messageNoticeManager_;
    AskCommentManager askCommentManager_;
    std::map<int, UiUpdateBase*> modules_;
    std::vector<int> deferred_;
    // Messages for deferred modules that wait for the idle loop; copies, in the order sent.
    std::vector<UiParam> held_;
    ModuleFactory factory_;
    std::unique_ptr<HttpUiDelegate> httpDelegate_;
    std::unique_ptr<XmppUiDelegate> xmppDelegate_;
    std::unique_ptr<ISession> session_;
};
