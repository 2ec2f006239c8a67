// editor_typing_bench [keys]: single-character inserts in the middle of a 5,000-character text
// mixed with images, each followed by the re-layout a paint does. Prints the time per key; the
// goal is 1 ms or less. Measures with fixed metrics, so it needs no display.
#include "LayoutDc.h"
#include "MessageEditCtrlBitmapItem.h"
#include "MessageEditCtrlData.h"

#include <wx/init.h>
#include <wx/stopwatch.h>

#include <cstdlib>
#include <iostream>

namespace
{
class BenchFixedMeasurer : public TextMeasurer
{
public:
    wxSize GetTextExtent(const wxString& text) const override
    {
        return wxSize(7 * static_cast<int>(text.length()), 14);
    }
    std::vector<int> GetPartialTextExtents(const wxString& text) const override
    {
        std::vector<int> widths(text.length());
        for (size_t i = 0; i < widths.size(); ++i)
            widths[i] = 7 * static_cast<int>(i + 1);
        return widths;
    }
    int GetLineHeight() const override { return 14; }
};
} // namespace

int main(int argc, char** argv)
{
    wxInitializer init;
    const int keys = argc > 1 ? std::atoi(argv[1]) : 1000;
    BenchFixedMeasurer measurer;
    LayoutDc layout(measurer);
    MessageEditCtrlData data;
    for (int block = 0; block < 50; ++block)
    {
        data.InsertText(wxString('x', 100));
        auto image = std::make_shared<MessageEditCtrlBitmapItem>(MessageEditCtrlBitmapItem::RemoteKind);
        image->displaySize = wxSize(60, 40);
        data.ReplaceWithItem(image);
    }
    data.MoveCaretToStart();
    for (int i = 0; i < 2500 + 25; ++i)
        data.MoveCaretRight();

    wxStopWatch watch;
    for (int i = 0; i < keys; ++i)
    {
        data.InsertText("y");
        data.CalculateLines(layout, 400, 2);
    }
    const double perKey = static_cast<double>(watch.TimeInMicro().ToDouble()) / keys / 1000.0;
    std::cout << "editor typing: " << keys << " keys, " << perKey << " ms per key (goal 1 ms)\n";
    return 0;
}
