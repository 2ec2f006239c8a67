#pragma once

// The status of the state error and response code callbacks; the values travel as integers.
// The payload (wxAny) of each value is named beside it.
enum ErrorStatus : int
{
    ERROR_LOGGED_IN_ELSEWHERE = 0,  // int 0; the account was taken over by another login
    ERROR_LOGIN_EXPIRED = 1,        // int 0; a reply carried a response code from 505 to 511
    ERROR_DISCONNECTED = 2,         // int 0; the reconnection passes are used up, retrying goes on
    ERROR_RECONNECTED = 3,          // bool: true when ERROR_DISCONNECTED was sent during this loss
    ERROR_RECONNECT_FAILED = 4,     // not sent by the engine
    ERROR_RECONNECT_FAILED_2 = 5,   // not sent by the engine
    ERROR_HISTORY_NOT_KEPT = 6,     // int 0; a sent message's row could not be stored (once a session)
    ERROR_STORE_REPLACED = 7,       // wxString: where the damaged user database was moved; a new one is in use
};
