// Stable wxWidgets headers shared by the controls library; no engine or network headers.
#include <wx/wx.h>
#include <wx/animate.h>
#include <wx/dcbuffer.h>
#include <wx/graphics.h>
#include <functional>
#include <memory>
#include <string>
#include <vector>
