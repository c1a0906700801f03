#pragma once
// The synthesiser: renders a sound recipe's layers, and a note chart from its voices' fallback
// waves, into raw PCM (not levelled, not clipped: ClipFactory levels every clip it makes).
// The recipe format is described in SoundRecipe.h and MusicChart.h.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace salto {

class AudioClip;
struct MusicChart;
struct SoundRecipe;

class AudioSynthesizer {
public:
    // Adds the recipe's layers into `out` (interleaved, `channels` 1 or 2), which is long enough.
    static void AddLayers(const SoundRecipe& recipe, int channels, std::vector<float>& out);
    // Adds the chart from each voice's wave; drum voices play a small synthesised kit.
    static void AddChart(const MusicChart& chart, int channels, std::vector<float>& out);

    // Reads the recipe and renders all of it with the synthesiser. Throws ContentError naming `file`.
    static std::shared_ptr<AudioClip> Render(const nlohmann::json& recipe, const std::string& file);
    static std::shared_ptr<AudioClip> RenderRecipe(const SoundRecipe& recipe, const std::string& name);
};

}  // namespace salto
