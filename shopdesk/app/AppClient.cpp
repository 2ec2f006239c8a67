#include "AppClient.h"

#include "AppConnection.h"

wxConnectionBase* AppClient::OnMakeConnection()
{
    return new AppConnection();
}
