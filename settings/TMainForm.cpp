// The settings window: start-up, command dispatch and the commands.
#include "TMainForm.h"

#include "SplitField.h"

#include <algorithm>

// Answers the settings movie's commands from the XML document. A command arrives through
// FlashFSCommand; the Get methods read attributes and hand them back as one text in a movie
// variable, while the Save methods take such a text apart, write the attributes and save the file.
// These commands rely on FormCreate having opened the document. Test closes it while the self-test
// runs and then loads it again from disk.
TMainForm::TMainForm(TApplication& application, const FlashFactory& makeFlash)
    : TForm(application, "Brinmoor settings", DesignClientSize, DesignClientSize), ShockwaveFlash1(makeFlash(*this))
{
    XML.SetFileName("settings.xml");
    // Set before Guard runs FormCreate, so that a failure during start-up already finds this
    // handler.
    application.OnException = [this](const std::exception& error) { ApplicationEventsException(error); };
    application.Guard([this] { FormCreate(); });
}

void TMainForm::FormCreate()
{
    XML.SetFileName(Application().ExeFolder() + "\\settings.xml");
    // If this throws, nothing below runs: no command is connected and the window keeps its design
    // size.
    XML.Open();
    ShockwaveFlash1->SetMenu(false);
    ShockwaveFlash1->SetSize(ClientSize, ClientSize);
    // As with every event, an exception that leaves the handler reaches the application's.
    ShockwaveFlash1->SetOnFSCommand([this](const std::string& command, const std::string& args) {
        Application().Guard([&] { FlashFSCommand(command, args); });
    });
    SetClientSize(ClientSize, ClientSize);
}

void TMainForm::FlashFSCommand(const std::string& command, const std::string& args)
{
    if (command == "ShowMessage")
        MessageBoxA(Handle(), args.c_str(), "Brinmoor settings", MB_OK);
    else if (command == "Quit")
        Application().Terminate();
    else if (command == "GetResolutions")
        GetResolutions();
    else if (command == "GetSettings")
        GetSettings();
    else if (command == "GetScene")
        GetScene();
    else if (command == "SaveVideo")
        SaveVideo(args);
    else if (command == "SaveSettings")
        SaveSettings(args);
    else if (command == "SaveScene")
        SaveScene(args);
    else if (command == "Test")
        Test();
}

// Looked up anew on each call. No node is kept in a member, so Test can close and reopen the
// document without leaving an old node behind in the form.
TXMLNode TMainForm::Root() const { return XML.ChildNodes()["talvera"]; }

TXMLNode TMainForm::Scene(const char* name) const { return Root().ChildNodes()["scene"].ChildNodes()[name]; }

TXMLNode TMainForm::VideoMode() const { return Root().ChildNodes()["videomode"]; }

// Sends each distinct size followed by "|", then the position of the current one. With modes 640
// by 480 at 16 and at 32 bits and 800 by 600 at 32 bits, the last one chosen, res is "640 by
// 480|800 by 600|1" and col is "1".
void TMainForm::GetResolutions()
{
    std::string res;
    std::string depthFlag = "0";
    std::string current;
    std::vector<std::string> labels;
    TXMLNode videomode = VideoMode();
    const TXMLValue value = videomode.GetAttribute("value");
    const int count = videomode.ChildNodes().Count();
    for (int position = 0; position < count; ++position) {
        TXMLNode mode = videomode.ChildNodes()[position];
        // A mode without its width or height gives no label, and no answer is sent.
        const std::string label = VarToText(mode.GetAttribute("width")) + " by " + VarToText(mode.GetAttribute("height"));
        // Modes that differ only in colour depth share one label, so the position counts labels,
        // not modes. After push_back the iterator is taken again, because growing the vector may
        // invalidate it.
        auto found = std::find(labels.begin(), labels.end(), label);
        if (found == labels.end()) {
            res += label + "|";
            labels.push_back(label);
            found = labels.end() - 1;
        }
        const TXMLValue id = mode.GetAttribute("id");
        // Both must be present before they are compared; otherwise a missing attribute could take
        // part in choosing the current mode.
        if (id && value && *id == *value) {
            current = std::to_string(found - labels.begin());
            if (mode.GetAttribute("colordepth") == TXMLValue("32"))
                depthFlag = "1";
        }
    }
    // When no mode matches, current is empty and the text ends with the last "|".
    res += current;
    ShockwaveFlash1->SetVariable("res", res);
    ShockwaveFlash1->SetVariable("col", depthFlag);
}

// Sound and music follow each other without a separator: geese 1, ducks 0, martins 1, sound 1 and
// music 0 give "1|0|1|10". SaveSettings takes the text apart by the same layout.
void TMainForm::GetSettings()
{
    const std::string st = VarToText(Scene("geese").GetAttribute("value")) + "|" +
                           VarToText(Scene("ducks").GetAttribute("value")) + "|" +
                           VarToText(Scene("martins").GetAttribute("value")) + "|" +
                           VarToText(Scene("sound").GetAttribute("value")) +
                           VarToText(Scene("music").GetAttribute("value"));
    ShockwaveFlash1->SetVariable("st", st);
}

void TMainForm::GetScene()
{
    const std::string sc = VarToText(Scene("summer").GetAttribute("value")) + "|" +
                           VarToText(Scene("autumn").GetAttribute("value")) + "|" +
                           VarToText(Scene("winter").GetAttribute("value")) + "|" +
                           VarToText(Scene("spring").GetAttribute("value")) + "|" +
                           VarToText(Scene("index").GetAttribute("value"));
    ShockwaveFlash1->SetVariable("sc", sc);
}

// Takes "800 by 600|32": the splits yield "800" and "600" and leave "32" in rest. The depth is a
// reference to rest, so it is right only after both splits.
void TMainForm::SaveVideo(std::string rest)
{
    const std::string width = SplitField(rest, " by ");
    const std::string height = SplitField(rest);
    const std::string& colordepth = rest;
    TXMLNode videomode = VideoMode();
    const int count = videomode.ChildNodes().Count();
    for (int position = 0; position < count; ++position) {
        TXMLNode mode = videomode.ChildNodes()[position];
        if (mode.GetAttribute("width") == TXMLValue(width) && mode.GetAttribute("height") == TXMLValue(height) &&
            mode.GetAttribute("colordepth") == TXMLValue(colordepth)) {
            videomode.SetAttribute("value", VarToText(mode.GetAttribute("id")));
            break;
        }
    }
    // Runs even when no mode matched; the chosen value is then written back unchanged.
    XML.SaveToFile();
}

void TMainForm::SaveSettings(std::string rest)
{
    // SplitField removes what it returns, so the order of these statements decides which field
    // goes to which attribute.
    Scene("geese").SetAttribute("value", SplitField(rest));
    Scene("ducks").SetAttribute("value", SplitField(rest));
    Scene("martins").SetAttribute("value", SplitField(rest));
    // The movie always sends both characters; one that is missing is written empty.
    Scene("sound").SetAttribute("value", rest.substr(0, 1));
    // The size test also covers an empty rest, where substr(1, 1) would throw out_of_range.
    Scene("music").SetAttribute("value", rest.size() > 1 ? rest.substr(1, 1) : std::string());
    XML.SaveToFile();
}

void TMainForm::SaveScene(std::string rest)
{
    Scene("summer").SetAttribute("value", SplitField(rest));
    Scene("autumn").SetAttribute("value", SplitField(rest));
    Scene("winter").SetAttribute("value", SplitField(rest));
    Scene("spring").SetAttribute("value", SplitField(rest));
    Scene("index").SetAttribute("value", rest.substr(0, 1));
    XML.SaveToFile();
    // Reached only if saving did not throw; after a failed save the program keeps running.
    Application().Terminate();
}

void TMainForm::Test()
{
    const std::string program = Application().ExeFolder() + "\\kivlet.exe";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // The path is passed as the application name, so spaces in the folder need no quoting. On
    // failure the method returns with the window still visible and the document still open.
    if (!CreateProcessA(program.c_str(), nullptr, nullptr, nullptr, FALSE, NORMAL_PRIORITY_CLASS, nullptr, nullptr,
                        &startup, &process))
        return;
    // Hidden before the wait, which blocks this thread, so the window could not respond meanwhile.
    Hide();
    XML.Close();
    // A time-out counts as the end; the self-test is left running.
    WaitForSingleObject(process.hProcess, TestWaitMs);
    // Closing the handles only gives up this program's hold on the process; it does not end it.
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    try {
        XML.Open();
    } catch (...) {
        // A file that no longer loads leaves the document closed, so nothing more is saved
        // over it; the window comes back either way.
        Show();
        throw;
    }
    // Sent however the self-test ended, since its exit code is not read here.
    ShockwaveFlash1->SetVariable("test", "done");
    Show();
}
