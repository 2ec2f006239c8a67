// sound-generator <file>: writes the new-message chime, a short two-note PCM WAV file. The
// program's sounds are made at build time; no recorded audio lives in the repository.
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <vector>

namespace
{
const int SampleRate = 22050;
const double Pi = 3.14159265358979323846;

struct Note
{
    double frequency;
    double seconds;
};

void AppendNote(std::vector<int16_t>& samples, const Note& note)
{
    const int count = static_cast<int>(note.seconds * SampleRate);
    for (int index = 0; index < count; ++index)
    {
        const double time = static_cast<double>(index) / SampleRate;
        // A soft attack and a bell-like decay, with a quiet octave above for brightness.
        const double envelope = std::min(1.0, time / 0.005) * std::exp(-time * 9.0);
        const double wave = std::sin(2 * Pi * note.frequency * time) + 0.25 * std::sin(4 * Pi * note.frequency * time);
        samples.push_back(static_cast<int16_t>(wave * envelope * 0.35 * 32767));
    }
}

void WriteLittleEndian(std::ofstream& out, uint32_t value, int bytes)
{
    for (int index = 0; index < bytes; ++index)
        out.put(static_cast<char>((value >> (8 * index)) & 0xff));
}
}

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: sound-generator <file.wav>\n";
        return 2;
    }
    std::vector<int16_t> samples;
    AppendNote(samples, {880.0, 0.14});
    AppendNote(samples, {1318.5, 0.30});

    std::ofstream out(argv[1], std::ios::binary);
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * sizeof(int16_t));
    out.write("RIFF", 4);
    WriteLittleEndian(out, 36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    WriteLittleEndian(out, 16, 4);              // format chunk size
    WriteLittleEndian(out, 1, 2);               // PCM
    WriteLittleEndian(out, 1, 2);               // mono
    WriteLittleEndian(out, SampleRate, 4);
    WriteLittleEndian(out, SampleRate * 2, 4);  // bytes per second
    WriteLittleEndian(out, 2, 2);               // bytes per frame
    WriteLittleEndian(out, 16, 2);              // bits per sample
    out.write("data", 4);
    WriteLittleEndian(out, dataBytes, 4);
    for (int16_t sample : samples)
        WriteLittleEndian(out, static_cast<uint16_t>(sample), 2);
    if (!out)
    {
        std::cerr << "sound-generator: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
