// Any answers from the host (the root variables res, col, st, sc and test, one a line of the
// input, as they come from whatever settings.xml holds) fill the settings movie's pages
// without a crash; its lists open and choose, and OK sends its records.
#include <settings/movie/SettingsMovie.h>
#include <settings/movie/VideoPage.h>

#include <movie/MovieStage.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace {

void Click(MovieStage& stage, const MovieClip& clip, double x, double y)
{
    stage.MouseDown(clip.StageX() + x, clip.StageY() + y);
    stage.MouseUp(clip.StageX() + x, clip.StageY() + y);
}

void Click(MovieStage& stage, const MovieButton& button)
{
    Click(stage, button, button.width / 2, button.height / 2);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::map<std::string, std::string> answers;
    std::size_t start = 0;
    for (const char* variable : {"res", "col", "st", "sc", "test"}) {
        const std::size_t end = std::min(input.find('\n', start), input.size());
        answers[variable] = start < input.size() ? input.substr(start, end - start) : std::string();
        start = end + 1;
    }

    auto made = std::make_unique<SettingsMovie>();
    SettingsMovie* movie = made.get();
    MovieStage stage(std::move(made));
    const std::map<std::string, const char*> answered = {
        {"GetResolutions", "res"}, {"GetSettings", "st"}, {"GetScene", "sc"}, {"Test", "test"}};
    stage.onFSCommand = [&](const std::string& command, const std::string&) {
        if (const auto found = answered.find(command); found != answered.end()) {
            stage.SetVariable(found->second, answers[found->second]);
            if (command == "GetResolutions")
                stage.SetVariable("col", answers["col"]);
        }
    };
    for (int frame = 0; frame < 3; ++frame)
        stage.AdvanceFrame();
    Click(stage, movie->Tab(1));
    stage.AdvanceFrame();
    VideoPage& video = movie->Video();
    const std::pair<MovieButton*, MovieDropDown*> lists[] = {{&video.ResButton(), &video.ResList()},
                                                             {&video.ColButton(), &video.ColList()}};
    for (const auto& [button, list] : lists) {
        Click(stage, *button);
        // The second row of the open list, if it has one.
        Click(stage, *list, 10, 2.5 * list->ih);
        stage.AdvanceFrame();
    }
    Click(stage, video.TestButton());
    stage.AdvanceFrame();
    movie->Ok().onPress();
    return 0;
}
