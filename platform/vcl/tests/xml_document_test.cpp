// The XML document component: auto-created elements, null attributes, text values, and a
// save that never leaves a truncated file behind.
#include <platform/vcl_xml.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

// Gives each test its own folder and a closed document named after the settings.xml in it. Tests
// write the file, open it and look at what is saved.
class XmlDocumentTest : public ::testing::Test {
protected:
    // The process id and test name keep runs that go on side by side out of each other's files.
    XmlDocumentTest() : folder(fs::temp_directory_path() / ("vcl-xml-" + std::to_string(getpid()) + "-" +
                                                             ::testing::UnitTest::GetInstance()->current_test_info()->name()))
    {
        // A parameterised test's name contains a slash, so the path can be two folders deep and
        // its parent has to be made too.
        fs::create_directories(folder);
        document.SetFileName((folder / "settings.xml").string());
    }
    ~XmlDocumentTest() override { fs::remove_all(folder); }

    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // Open reads it.
    void Write(const std::string& text) { std::ofstream(folder / "settings.xml", std::ios::binary) << text; }
    std::string Read()
    {
        std::ifstream in(folder / "settings.xml", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path folder;
    TXMLDocument document;
};

TEST_F(XmlDocumentTest, ReadsAttributesAsTextAndMissingOnesAsNull)
{
    Write(R"(<talvera><scene><geese value="12abc"/></scene></talvera>)");
    document.Open();
    TXMLNode geese = document.ChildNodes()["talvera"].ChildNodes()["scene"].ChildNodes()["geese"];
    // The value stays text: "12abc" is neither cut to 12 nor refused.
    EXPECT_EQ(geese.GetAttribute("value"), TXMLValue("12abc"));
    EXPECT_EQ(geese.GetAttribute("last"), std::nullopt);
    // A null attribute is not the same as an empty one, and turning it into text throws.
    EXPECT_THROW(VarToText(geese.GetAttribute("last")), EVariantTypeCastError);
}

TEST_F(XmlDocumentTest, MissingElementIsCreatedEmptyWhereItIsAskedFor)
{
    Write(R"(<talvera><videomode value="1"/></talvera>)");
    document.Open();
    // Looking up a name adds the element when it is missing, so this chain creates both scene and
    // ducks. Code that only reads settings changes the document in memory this way.
    TXMLNode ducks = document.ChildNodes()["talvera"].ChildNodes()["scene"].ChildNodes()["ducks"];
    EXPECT_EQ(ducks.NodeName(), "ducks");
    EXPECT_EQ(ducks.GetAttribute("value"), std::nullopt);
    // The existing videomode and the scene just created.
    EXPECT_EQ(document.ChildNodes()["talvera"].ChildNodes().Count(), 2);
    document.SaveToFile();
    EXPECT_NE(Read().find("<scene>"), std::string::npos);
}

TEST_F(XmlDocumentTest, ChildrenByPositionAreTheElementsInOrder)
{
    Write(R"(<talvera><videomode><!-- note --><mode id="0"/><size id="1"/></videomode></talvera>)");
    document.Open();
    TXMLNodeList modes = document.ChildNodes()["talvera"].ChildNodes()["videomode"].ChildNodes();
    // The XML comment is a node but not an element, so it is neither counted nor given a position.
    ASSERT_EQ(modes.Count(), 2);
    EXPECT_EQ(modes[1].GetAttribute("id"), TXMLValue("1"));
    // Positions start at 0, so 2 is one past the end. Unlike a lookup by name, a lookup by
    // position creates nothing.
    EXPECT_THROW(modes[2], EListError);
}

TEST_F(XmlDocumentTest, SaveWritesTheWholeDocumentWithTheNewValue)
{
    Write("<?xml version=\"1.0\" ?>\n<!-- kept -->\n<talvera><scene><index value=\"1\" last=\"2\"/></scene></talvera>\n");
    document.Open();
    document.ChildNodes()["talvera"].ChildNodes()["scene"].ChildNodes()["index"].SetAttribute("value", "3");
    document.SaveToFile();
    const std::string saved = Read();
    EXPECT_NE(saved.find("<!-- kept -->"), std::string::npos);
    // The attribute changes in place, before "last", and the space before the slash is how TinyXML
    // writes an empty element.
    EXPECT_NE(saved.find(R"(<index value="3" last="2" />)"), std::string::npos);
}

TEST_F(XmlDocumentTest, SaveKeepsThePermissionsAndLeavesNoTemporaryFile)
{
    Write("<talvera/>");
    // Mode 0640. The save goes through a new file that mkstemp creates readable by its owner
    // alone, so group read survives only if it is copied over.
    fs::permissions(folder / "settings.xml", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    document.Open();
    document.SaveToFile();
    EXPECT_EQ(fs::status(folder / "settings.xml").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // Counts the folder's entries: settings.xml and nothing else.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

TEST_F(XmlDocumentTest, FailedSaveThrowsAndLeavesTheFileAsItWas)
{
    Write("<talvera/>");
    document.Open();
    // The file's folder is gone: nothing can be written beside the file.
    document.SetFileName((folder / "missing" / "settings.xml").string());
    EXPECT_THROW(document.SaveToFile(), EFileWriteError);
    // Read still looks in the original folder, not at the name the document was given for the
    // save.
    EXPECT_EQ(Read(), "<talvera/>");
}

struct DamagedCase {
    const char* name;
    const char* text;
};

// Runs the same check over each damaged text, with the folder and document of XmlDocumentTest.
class DamagedDocumentTest : public XmlDocumentTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedDocumentTest, OpenFailsAndTheDocumentStaysClosed)
{
    Write(GetParam().text);
    EXPECT_THROW(document.Open(), EDOMParseError);
    EXPECT_FALSE(document.Active());
    // After a failed Open the document must behave as one that was never opened: both calls
    // refuse, and the save gives up before it touches the file.
    EXPECT_THROW(document.ChildNodes(), EDOMParseError);
    EXPECT_THROW(document.SaveToFile(), EDOMParseError);
    EXPECT_EQ(Read(), GetParam().text);
}

// The noise and the last two cases are refused by the UTF-8 check, before TinyXML sees them; the
// others are valid UTF-8 and fail in parsing.
const DamagedCase DamagedCases[] = {
    {"Truncated", "<talvera><scene><geese value=\"4\"/>"},
    {"Empty", ""},
    {"NotXml", "settings"},
    {"BinaryNoise", "\x01\x02<\xff\xfe"},
    // Text that is not UTF-8: a character cut short at the end, which TinyXML steps past the
    // end over, and a stray lead byte, which it saves into a value whose quote it then swallows.
    {"EndsInsideAUtf8Character", "<talvera><scene><geese value=\"4\"/>\xe2\x82"},
    {"StrayUtf8LeadByte", "<talvera i=\xee/>"},
};
INSTANTIATE_TEST_SUITE_P(Cases, DamagedDocumentTest, ::testing::ValuesIn(DamagedCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(XmlDocumentTest, Utf8ValuesOpenAndSaveAsTheyAre)
{
    // Characters of two, three and four bytes.
    const std::string value = "Z\xc3\xbcrich \xe2\x82\xac \xf0\x9f\xa6\x86";
    Write("<talvera><scene><geese value=\"" + value + "\"/></scene></talvera>");
    // The second round opens what the first one saved, so a character altered or escaped by saving
    // would show up there.
    for (int round = 0; round < 2; ++round) {
        document.Open();
        EXPECT_EQ(VarToText(document.ChildNodes()["talvera"].ChildNodes()["scene"].ChildNodes()["geese"].GetAttribute("value")),
                  value);
        document.SaveToFile();
    }
}

TEST_F(XmlDocumentTest, MissingFileFailsToOpen)
{
    // Nothing has been written, so the folder is empty. A missing file raises the same exception
    // as a damaged one.
    EXPECT_THROW(document.Open(), EDOMParseError);
}

TEST_F(XmlDocumentTest, BackslashesSeparateFolders)
{
    Write("<talvera/>");
    // Unless the name is converted, POSIX takes the backslash as part of a file name and finds no
    // such file.
    document.SetFileName(folder.string() + "\\settings.xml");
    EXPECT_NO_THROW(document.Open());
}

} // namespace
