/*
 * Gives each GUI request a compile-time MSG_TYPE constant. The numbers are written out rather than
 * counted, so adding or removing a line shifts no other. They rise down the list, which makes a
 * gap or a clash easy to see; two constants with the same number would still compile, but their
 * answers could not be told apart.
 */
#pragma once

#include "IMsg.h"

// The numbers of the GUI's requests; answers are told apart by them. The engine's own
// requests use 12, 34, 38, 65, 66 and 68, and the numbers left out here are not used.
constexpr MSG_TYPE GuiMsgType(int number)
{
    // The cast checks nothing against the engine's numbers: GuiMsgType(12) would compile although
    // 12 is taken.
    return static_cast<MSG_TYPE>(number);
}

constexpr MSG_TYPE MSG_UPDATE_SIGNATURE = GuiMsgType(1);
constexpr MSG_TYPE MSG_CHECK_VERSION = GuiMsgType(2);
constexpr MSG_TYPE MSG_COLLECT_CLIENT_USAGE = GuiMsgType(3);
constexpr MSG_TYPE MSG_INSERT_SUGGESTION = GuiMsgType(4);
constexpr MSG_TYPE MSG_PHONE_VERIFY = GuiMsgType(7);
constexpr MSG_TYPE MSG_END_SERVICE = GuiMsgType(9);
// The step from 9 to 13 passes the unused 10 and 11 and the engine's 12.
constexpr MSG_TYPE MSG_INSERT_FRIEND = GuiMsgType(13);
constexpr MSG_TYPE MSG_UPDATE_FRIEND = GuiMsgType(14);
constexpr MSG_TYPE MSG_DELETE_FRIEND = GuiMsgType(15);
constexpr MSG_TYPE MSG_SEARCH_BUYER = GuiMsgType(16);
constexpr MSG_TYPE MSG_GET_SHUNT_INFO = GuiMsgType(18);
constexpr MSG_TYPE MSG_UPDATE_SHUNT_INFO = GuiMsgType(19);
constexpr MSG_TYPE MSG_GET_LAST_DEVICE = GuiMsgType(20);
constexpr MSG_TYPE MSG_CHANGE_SERVICE_NUM = GuiMsgType(23);
constexpr MSG_TYPE MSG_ALLOCATE_BY_SHOP = GuiMsgType(24);
constexpr MSG_TYPE MSG_BUYER_BY_USER_ID = GuiMsgType(25);
constexpr MSG_TYPE MSG_UPDATE_STAR_MARK = GuiMsgType(26);
constexpr MSG_TYPE MSG_GET_ORDER_INFO = GuiMsgType(28);
constexpr MSG_TYPE MSG_PRODUCT_BY_KXID = GuiMsgType(29);
constexpr MSG_TYPE MSG_PRODUCT_BY_DEAL_ID = GuiMsgType(30);
constexpr MSG_TYPE MSG_PHONE_CAPTCHA = GuiMsgType(31);
constexpr MSG_TYPE MSG_SEND_PHONE_CODE = GuiMsgType(32);
// 33 is unused and 34 is the engine's, so 35 follows 32.
constexpr MSG_TYPE MSG_SEND_KORVEX_MSG = GuiMsgType(35);
constexpr MSG_TYPE MSG_LOGIN_CAPTCHA = GuiMsgType(36);
constexpr MSG_TYPE MSG_UPDATE_USER_SETTING = GuiMsgType(37);
// Follows 37 because 38 is the engine's.
constexpr MSG_TYPE MSG_ADD_PHRASE_GROUP = GuiMsgType(39);
constexpr MSG_TYPE MSG_UPDATE_PHRASE_GROUP = GuiMsgType(40);
constexpr MSG_TYPE MSG_DELETE_PHRASE_GROUP = GuiMsgType(41);
constexpr MSG_TYPE MSG_GET_KEYWORD_REPLY = GuiMsgType(42);
constexpr MSG_TYPE MSG_SAVE_KEYWORD_REPLY = GuiMsgType(43);
constexpr MSG_TYPE MSG_GET_NOTICE_SETTINGS = GuiMsgType(46);
constexpr MSG_TYPE MSG_SAVE_NOTICE_SETTINGS = GuiMsgType(47);
constexpr MSG_TYPE MSG_ADD_PHRASE = GuiMsgType(48);
constexpr MSG_TYPE MSG_UPDATE_PHRASE = GuiMsgType(49);
constexpr MSG_TYPE MSG_DELETE_PHRASE = GuiMsgType(50);
constexpr MSG_TYPE MSG_FIND_PHRASES = GuiMsgType(51);
constexpr MSG_TYPE MSG_GET_SERVED_INFO = GuiMsgType(52);
constexpr MSG_TYPE MSG_GET_PRODUCT_INFO = GuiMsgType(54);
constexpr MSG_TYPE MSG_GROUP_HISTORY_PAGE_COUNT = GuiMsgType(55);
constexpr MSG_TYPE MSG_GROUP_HISTORY_PAGE = GuiMsgType(56);
constexpr MSG_TYPE MSG_HISTORY_PAGE_COUNT = GuiMsgType(57);
constexpr MSG_TYPE MSG_HISTORY_PAGE = GuiMsgType(58);
constexpr MSG_TYPE MSG_LATEST_MESSAGES = GuiMsgType(59);
constexpr MSG_TYPE MSG_MESSAGES_AFTER_SEQ = GuiMsgType(60);
constexpr MSG_TYPE MSG_PULL_MISSED_MESSAGES = GuiMsgType(62);
constexpr MSG_TYPE MSG_PUT_SHIFT = GuiMsgType(63);
// A new request cannot simply count on from here, since 65 and 66 belong to the engine.
constexpr MSG_TYPE MSG_TAKE_SHIFT = GuiMsgType(64);
