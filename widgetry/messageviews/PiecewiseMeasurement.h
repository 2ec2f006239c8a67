#pragma once

#include <wx/string.h>

#include <functional>
#include <vector>

// The partial extents of a long paragraph measured in pieces cut where its own characters say
// (TextPieceCuts), kept with the pieces from one measuring to the next: an edit measures again the pieces from
// a little before it to where the cuts meet the old ones again, and the extents on either side
// are taken over (those after it shifted). A typed character in a long line then costs copies
// of the line, not a walk over its characters, and shapes only the piece it touched.
class PiecewiseMeasurement
{
public:
    // The extents of one piece, from its own start.
    using MeasurePiece = std::function<std::vector<int>(const wxString& piece)>;

    // The partial extents of `text`, as if each piece were measured and the pieces' extents put
    // one after the other. `measure` must answer as it did for the text before.
    const std::vector<int>& Measure(const wxString& text, const MeasurePiece& measure);
    // How many pieces the last Measure measured (the others it took over).
    size_t PiecesMeasured() const { return measuredPieces; }

    // Pieces cut by their own characters after an edit before the old cuts are taken.
    static constexpr size_t PiecesBeforeOldCuts = 2;

private:
    // Measures the pieces from `first` on, appending their starts and their extents (counted
    // from `first`), until a piece would start at or after `meetFrom` where an old piece starts
    // `shift` characters earlier, or the text ends; the index reached.
    size_t MeasureUntilCutsMeet(const wxString& text, size_t first, size_t meetFrom, long long shift,
                                const MeasurePiece& measure, std::vector<size_t>& starts, std::vector<int>& extents);
    void MeasureAll(const wxString& text, const MeasurePiece& measure);
    void MeasureAfterEdit(const wxString& text, const MeasurePiece& measure);

    wxString text;
    // The first character of every piece, rising.
    std::vector<size_t> starts;
    std::vector<int> extents;
    size_t measuredPieces = 0;
};
