/*
 * Makes the client's connections AppConnection objects instead of plain wxConnection ones.
 */
#include "app/AppClient.h"

#include "app/AppConnection.h"

wxConnectionBase* AppClient::OnMakeConnection()
{
    return new AppConnection();
}
