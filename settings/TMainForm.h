// The settings window: one form whose whole user interface is the settings movie, and the
// command protocol between the movie and the settings document ("settings.xml" in the
// program's folder). The movie asks through FSCommand; the form answers by setting the
// movie's root variables.
#pragma once

#include <movie/IShockwaveFlash.h>

#include <platform/vcl_forms.h>
#include <platform/vcl_xml.h>

#include <functional>
#include <memory>
#include <string>

class TMainForm : public TForm {
public:
    static constexpr int DesignClientSize = 192;
    static constexpr int ClientSize = 500;
    static constexpr DWORD TestWaitMs = 1000000;

    // Makes the movie control on the form (at 0,0, DesignClientSize on a side).
    using FlashFactory = std::function<std::unique_ptr<IShockwaveFlash>(TForm& form)>;

    // Made from the stored form: borderless, 192 by 192, with its movie control. Runs
    // FormCreate; an exception there goes to the application's handler and ends start-up
    // where it arose.
    TMainForm(TApplication& application, const FlashFactory& makeFlash);

    // Sets the document's file name, opens it, switches the movie's menu off, sizes the movie,
    // connects FlashFSCommand and sizes the window.
    void FormCreate();
    // The movie's commands, compared exactly, in the order of the protocol; others are ignored.
    void FlashFSCommand(const std::string& command, const std::string& args);
    // Every exception that reaches the application is dropped without a message.
    void ApplicationEventsException(const std::exception&) {}

    TXMLDocument XML;

private:
    void GetResolutions();
    void GetSettings();
    void GetScene();
    void SaveVideo(std::string record);
    void SaveSettings(std::string record);
    void SaveScene(std::string record);
    void Test();

    TXMLNode Root() const;
    TXMLNode Scene(const char* name) const;
    TXMLNode VideoMode() const;

    std::unique_ptr<IShockwaveFlash> ShockwaveFlash1;
};
