#pragma once
// Renders a note chart with real instruments: FluidSynth playing a General MIDI soundfont, at
// 48 kHz stereo. Each instrument voice gets a MIDI channel of its own (program, volume, pan),
// drum voices share the percussion channel. A loop is rendered with the tail that rings past its
// end (releases, reverb) wrapped onto its start, so the seam sounds like the music going on; a
// one-shot keeps its tail until it has rung out.
//
// Each render runs on a synthesiser of its own, so the same chart always renders to the same
// samples; the soundfont's samples are read from disk once per run and shared.
#include <memory>
#include <string>
#include <vector>

namespace salto {

struct MusicChart;

class SoundFontRenderer {
public:
    static constexpr double MAX_TAIL_SECONDS = 4.0;

    // Adds the chart into `out` (interleaved stereo), growing it for a one-shot's tail. Returns ""
    // or why it could not (the soundfont does not load).
    static std::string AddChart(const MusicChart& chart, const std::string& soundFontPath, std::vector<float>& out);

    // Is this file a soundfont FluidSynth can read? (Cheap: checks the file's header.)
    static bool IsSoundFont(const std::string& path);

    // Frees the synthesiser and its soundfont (tests; also at exit).
    static void Release();
};

}  // namespace salto
