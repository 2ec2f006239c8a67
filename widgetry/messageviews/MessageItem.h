#pragma once

#include "MessageHistoryWindowDrawingArgs.h"
#include "MessageItemPartBase.h"
#include "MultiLineText.h"

#include <wx/datetime.h>

#include <memory>
#include <vector>

class AnimationPlayer;
class IMessageItemTablePart;

// One entry of the chat history: a chat message with its header, content parts, avatar, bubble
// and send state; a system message in a rounded box; or the separator above the history.
// Layout, hit results and selections always describe the last draw and hit test.
class MessageItem
{
public:
    enum Type
    {
        HISTORY_LINE = 1,
        SYSTEM_MESSAGE = 2,
        CHAT_MESSAGE = 3,
        // A system message carrying a cancel link while an upload runs.
        SYSTEM_MESSAGE_PROGRESS = 4,
    };
    enum SENDTYPE
    {
        SEND_NONE = 0,
        SEND_SENDING = 1,
        SEND_FAILED = 2,
        SEND_SENT = 3,
    };
    enum HitKind
    {
        HIT_BODY = 0,
        HIT_NAME = 2,
        HIT_TIME = 3,
        HIT_VIEW_CONTEXT = 4,
        HIT_IMAGE = PartHitImage,
        HIT_TEXT = PartHitText,
        HIT_LINK = PartHitLink,
        HIT_EMOJI = PartHitEmoji,
        HIT_ANIMATION = PartHitAnimation,
        HIT_RESEND = 11,
    };

    MessageItem(long id, Type type, const wxDateTime& time, int kind, const wxString& displayName);

    static std::unique_ptr<MessageItem> CreateHistoryLine(long id);
    static std::unique_ptr<MessageItem> CreateHistoryLine(long id, const wxDateTime& time);
    static std::unique_ptr<MessageItem> CreateSystemMessage(long id, const wxString& text, const wxDateTime& time,
                                                            bool showTime);
    static std::unique_ptr<MessageItem> CreateMessageType(Type type, long id, const wxString& text,
                                                          const wxDateTime& time, bool showTime);

    // What one entry may cost is bounded whatever a buyer sends. It shows at most this many
    // emoji pictures, its tables' cells included; the tokens after them show as text.
    static constexpr int MaxEmojiPictures = 1000;
    // At most this many links; the addresses after them show as plain text.
    static constexpr int MaxWebAddresses = 100;
    // At most this many pictures: the caller asks before it fetches one (a picture past the
    // bound is never downloaded) and shows the token as text instead.
    static constexpr int MaxPictures = 100;
    bool HasRoomForPicture() const { return pictures < MaxPictures; }

    void AppendText(const wxString& text, bool highlighted);
    void AppendEmoji(const wxString& code);
    void AppendWebAddress(const wxString& text);
    void AppendWebAddress(const wxString& text, wxString url);
    void AppendBitmap(const wxString& source, const wxBitmap& shown, const wxBitmap& full);
    void AppendAnimation(const wxString& source, wxString& text, const wxAnimation& animation,
                         const std::vector<int>& delays);
    void AppendTable(std::shared_ptr<IMessageItemTablePart> table);
    // Records `type` on the part appended last when it is a picture.
    void SetNewestPictureSizeType(int type);
    void UpdateFirstContent(const wxString& text);
    void SetContent(const wxString& text);
    void setSecondTextIndex(int index);

    int CalculateHeight(LayoutDc& dc, int width, MessageHistoryWindowDrawingArgs& args);
    // Answers the y below the entry.
    int Draw(LayoutDc& dc, int width, int y, MessageHistoryWindowDrawingArgs& args);
    wxRect GetBoundingRect() const { return boundingRect; }

    bool HitTest(const wxPoint& p, int* kind);
    wxString GetHitUrl() const { return hitUrl; }
    wxBitmap GetHitBitmap() const { return hitBitmap; }
    // Without an animated image hit last, both stay empty.
    void GetHitAnimation(wxAnimation& animation, std::vector<int>& delays) const;
    wxString GetHitBitmapSource() const;
    void DoMouseLeftDown(const wxMouseEvent& event);
    void DoMouseMotion(const wxMouseEvent& event);
    void ClickSelect();

    bool Select(const wxPoint& from, const wxPoint& to, LayoutDc& dc, MessageHistoryWindowDrawingArgs& args);
    void SelectAll();
    void SelectName();
    void SelectTime();
    void Unselect();
    bool HasSelectContent() const;
    bool HasSelectName() const;
    bool HasSelectTime() const;
    wxString Copy() const;
    wxString CopyAsText() const;
    wxString GetAsText(bool withSystemText) const;

    void ReplaceBitmap(const wxString& source, const wxBitmap& shown, const wxBitmap& full);
    // The same for the pictures of `source` among the entry's own parts (not a table's) from the
    // `first` one of them on, `count` of them.
    void ReplaceBitmaps(const wxString& source, const wxBitmap& shown, const wxBitmap& full, size_t first,
                        size_t count);
    bool ReplaceAnimation(const wxString& source, const wxAnimation& animation, const std::vector<int>& delays);
    bool Animate(const wxRect& visible);
    bool Moves(const wxRect& visible) const;
    void SetMouseLeftDownCallback(const wxString& source, std::function<void(MessageItemPartBase*)> callback,
                                  int count, bool clickSelect);
    bool GetReplaceBitmapSizeType(const wxString& source, int& value) const;
    void SetReplaceBitmapSizeType(const wxString& source, int value);

    long GetId() const { return id; }
    wxDateTime GetDateTime() const { return time; }
    bool IsHistoryLine() const { return type == HISTORY_LINE; }
    bool IsSystemMessage() const { return type == SYSTEM_MESSAGE; }
    bool IsSystemMesaageProgress() const { return type == SYSTEM_MESSAGE_PROGRESS; }
    void SetDisplayName(const wxString& name);
    wxString GetDisplayName() const { return displayName; }
    void SetIsMe(bool me) { isMe = me; }
    bool GetIsMe() const { return isMe; }
    // The sender's kind the entry was added with (0 for system lines and the history line).
    int GetKind() const { return kind; }
    void Hilight(bool on) { highlighted = on; }
    bool IsHilighted() const { return highlighted; }
    void Select(bool on) { selected = on; }
    bool IsSelected() const { return selected; }
    void SetHasDraw(bool drawn) { hasDraw = drawn; }
    bool GetHasDraw() const { return hasDraw; }
    void SetMessageUid(const wxString& uid) { messageUid = uid; }
    wxString GetMessageUid() const { return messageUid; }
    void SetMessageContent(const wxString& content) { messageContent = content; }
    wxString GetMessageContent() const { return messageContent; }
    void SetSendType(SENDTYPE sendType) { this->sendType = sendType; }
    SENDTYPE GetSendType() const { return sendType; }
    void ShowViewContext(bool show) { viewContext = show; }
    bool IsViewContext() const { return viewContext; }
    bool IsFileUploadCancel() const { return uploadCancel; }
    void SetUploadCancelFlag(bool flag);

    const std::vector<std::shared_ptr<MessageItemPartBase>>& GetParts() const { return parts; }
    const std::vector<int>& GetLineHeights() const { return lineHeights; }
    const std::vector<int>& GetLineWidths() const { return lineWidths; }
    int GetMaxLineWidth() const { return maxLineWidth; }
    const MultiLineText& GetSystemText() const;
    const wxRect& GetResendRect() const { return resendRect; }

private:
    // The sender's name and the time as last drawn, made at the first draw: most entries of a
    // long history are never drawn.
    struct HeaderTexts
    {
        SingleLineText name;
        SingleLineText time;
    };

    int HistoryLineHeight(MessageHistoryWindowDrawingArgs& args) const;
    int SystemMessageHeight(LayoutDc& dc, int width, MessageHistoryWindowDrawingArgs& args);
    int ChatMessageHeight(LayoutDc& dc, int width, MessageHistoryWindowDrawingArgs& args);
    void LayOutParts(LayoutDc& dc, int available, MessageItemDrawingArgs& itemArgs,
                     MessageHistoryWindowDrawingArgs& args);
    void DrawHistoryLine(LayoutDc& dc, int width, int y, int height, MessageHistoryWindowDrawingArgs& args);
    void DrawSystemMessage(LayoutDc& dc, int width, int y, int height, MessageHistoryWindowDrawingArgs& args);
    void DrawMe(LayoutDc& dc, int width, int y, int height, MessageHistoryWindowDrawingArgs& args);
    void DrawOthers(LayoutDc& dc, int width, int y, int height, MessageHistoryWindowDrawingArgs& args);
    void DrawContent(LayoutDc& dc, int x, int y, int width, int height, MessageItemDrawingArgs& itemArgs,
                     MessageHistoryWindowDrawingArgs& args);
    void DrawHeaderText(LayoutDc& dc, SingleLineText& text, const wxFont& font, const wxColour& colour);
    void AddLineHeight(int height) { lineHeights.push_back(height); }
    void AddLineWidth(int width) { lineWidths.push_back(width); }
    void PushLine(int height, int width);
    void AppendPart(std::shared_ptr<MessageItemPartBase> part);
    void SetSystemText(const wxString& text, bool showTime);
    MultiLineText& SystemText();
    HeaderTexts& Header();
    const HeaderTexts& ShownHeader() const;
    void TakeHit(const std::shared_ptr<MessageItemPartBase>& part, int kind);
    wxString HeaderSelection() const;
    bool IsChatMessage() const;
    wxString GetTimeString() const;
    wxString GetDateString() const;
    wxString GetOnlyTimeString() const;

    long id;
    Type type;
    wxDateTime time;
    wxRect boundingRect;
    std::unique_ptr<HeaderTexts> header;
    // Made when first shown: most entries never show it, and a history holds many thousands.
    std::unique_ptr<SingleLineText> viewContextText;
    std::vector<std::shared_ptr<MessageItemPartBase>> parts;
    int emojiPictures = 0;
    int webAddresses = 0;
    int pictures = 0;
    std::vector<int> lineHeights;
    wxString hitUrl;
    wxBitmap hitBitmap;
    AnimationPlayer* hitAnimation = nullptr;
    std::shared_ptr<MessageItemPartBase> hitPart;
    bool viewContext = false;
    // Made when first set: a chat message has none.
    std::unique_ptr<MultiLineText> systemText;
    bool uploadCancel = true;
    bool isMe = false;
    int maxLineWidth = 0;
    std::vector<int> lineWidths;
    wxRect resendRect;
    int kind;
    wxString displayName;
    bool highlighted = false;
    bool selected = false;
    bool hasDraw = false;
    wxString messageUid;
    wxString messageContent;
    SENDTYPE sendType = SEND_NONE;
};
