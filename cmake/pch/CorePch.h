// Heavy, stable headers shared by the engine and its tests.
#include <wx/wx.h>
#include <wx/any.h>
#include <wx/datetime.h>
#include <cpprest/json.h>
#include <cpprest/http_client.h>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>
