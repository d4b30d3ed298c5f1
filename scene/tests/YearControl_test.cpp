// The events files: which events become objects through the engine's factory, what each kind
// reads from its event, and which objects draw with which progress at a month and a layer.
#include <scene/CTalveraEngine.h>
#include <scene/CYear_Clouds.h>
#include <scene/CYear_Quad.h>
#include <scene/CYear_QuadEx.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <sys/mman.h>
#include <typeinfo>
#include <vector>

namespace {

// An object that notes the progress of each of its draws.
struct NotingObject : CYearControl::CObject {
    // The object keeps a pointer to the log, not a copy, so the factory that owns the log has to
    // outlive the control. The tests see to that by declaring the factory first.
    explicit NotingObject(std::vector<std::pair<std::string, float>>* log, std::string name)
        : log(log), name(std::move(name))
    {
    }
    HRESULT Draw(IDirect3DDevice3*, float progress) override
    {
        // Noted before the result is chosen, so a failing draw appears in the log as well. The
        // device is not touched, which is why the tests can pass null.
        log->push_back({name, progress});
        return name == "failing" ? E_FAIL : 0;
    }
    std::vector<std::pair<std::string, float>>* log;
    std::string name;
};

// Makes a noting object of every event, named by its kind.
struct NotingFactory : IYearControlCallback {
    // Start and end are copied here but the layer is not: the control fills it in after the
    // factory returns the object.
    CYearControl::CObject* CreateObject(const char* kind, float start, float end, const TiXmlElement*) override
    {
        auto* object = new NotingObject(&log, kind);
        object->start = start;
        object->end = end;
        return object;
    }
    std::vector<std::pair<std::string, float>> log;
};

std::string Events(const std::string& events) { return "<yearcontrol>" + events + "</yearcontrol>"; }

TEST(YearControl, ProgressRunsFromZeroAtTheStartToOneAtTheEnd)
{
    NotingFactory factory;
    CYearControl control(Events(R"(<event name="a" start="2" end="4" layer="1"><coords /></event>)").c_str(),
                         &factory);
    // Both ends of the event belong to it, while 1.99 and 4.01 draw nothing. At month 3 the
    // progress is (3 - 2) / (4 - 2) = 0.5.
    for (const float month : {2.0f, 3.0f, 4.0f, 1.99f, 4.01f})
        control.Draw(nullptr, month, 1);
    ASSERT_EQ(factory.log.size(), 3u);
    EXPECT_EQ(factory.log[0].second, 0.0f);
    EXPECT_EQ(factory.log[1].second, 0.5f);
    EXPECT_EQ(factory.log[2].second, 1.0f);
}

// A text placed at the very end of readable memory, with an unreadable page behind it, so that
// reading past its terminating NUL ends the test.
class TextAtAPageEnd {
public:
    // The text and its NUL have to fit into one page, since the start is counted back from the end
    // of the first.
    explicit TextAtAPageEnd(const std::string& text)
    {
        pages = static_cast<char*>(mmap(nullptr, 2 * kPage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
        // Protection works on whole pages, so the text is moved up against the border instead of
        // the border being moved to the text.
        mprotect(pages + kPage, kPage, PROT_NONE);
        // The + 1 is the terminating NUL, which becomes the last readable byte; a parser that
        // steps over it faults at once.
        at = pages + kPage - (text.size() + 1);
        std::memcpy(at, text.c_str(), text.size() + 1);
    }
    ~TextAtAPageEnd() { munmap(pages, 2 * kPage); }
    const char* c_str() const { return at; }

private:
    static constexpr std::size_t kPage = 4096;
    char* pages;
    char* at;
};

TEST(YearControl, AnUtf8TextThatEndsInsideACharacterIsReadNoFurther)
{
    // The byte-order mark makes the text UTF-8; the last bytes begin characters of three and
    // four bytes that the text has no room for.
    for (const char* end : {"\xe2", "\xe2\x82", "\xf0", "\xf0\x9f\x90"}) {
        NotingFactory factory;
        const TextAtAPageEnd text("\xef\xbb\xbf<yearcontrol><event name=\"a\" start=\"0\" end=\"1\" layer=\"0\"/>" +
                                  std::string(end));
        CYearControl control(text.c_str(), &factory);
        control.Draw(nullptr, 0.5f, 0);
        EXPECT_EQ(factory.log.size(), 1u) << "the event before the damage still draws";
    }
}

TEST(YearControl, AnEventThatStartsAfterItEndsNeverDraws)
{
    NotingFactory factory;
    // Such an event is not taken to run across the new year: it would need a month that is both at
    // least 10.5 and at most 9.5.
    CYearControl control(Events(R"(<event name="a" start="10.5" end="9.5" layer="0" />)").c_str(), &factory);
    for (const float month : {9.5f, 10.0f, 10.5f, 11.0f, 0.0f})
        control.Draw(nullptr, month, 0);
    EXPECT_TRUE(factory.log.empty());
}

TEST(YearControl, TwoEventsCoverTheTurnOfTheYear)
{
    NotingFactory factory;
    CYearControl control(Events(R"(<event name="late" start="11" end="12" layer="0" />)"
                                R"(<event name="early" start="0" end="1" layer="0" />)")
                             .c_str(),
                         &factory);
    // Month 12 is the last moment of the late event and month 0 the first of the early one, so
    // each draw reaches just one of them.
    control.Draw(nullptr, 12.0f, 0);
    control.Draw(nullptr, 0.0f, 0);
    ASSERT_EQ(factory.log.size(), 2u);
    EXPECT_EQ(factory.log[0], std::make_pair(std::string("late"), 1.0f));
    EXPECT_EQ(factory.log[1], std::make_pair(std::string("early"), 0.0f));
}

TEST(YearControl, ALayerDrawsItsObjectsInFileOrderAndAFailureEndsTheWalk)
{
    NotingFactory factory;
    CYearControl control(Events(R"(<event name="first" start="0" end="12" layer="2" />)"
                                R"(<event name="other" start="0" end="12" layer="3" />)"
                                R"(<event name="second" start="0" end="12" layer="2" />)"
                                R"(<event name="failing" start="0" end="12" layer="2" />)"
                                R"(<event name="after" start="0" end="12" layer="2" />)")
                             .c_str(),
                         &factory);
    // The failure is handed back to the caller, and "after" is not drawn although its month and
    // layer fit. "other" is passed over because its layer is 3.
    EXPECT_EQ(control.Draw(nullptr, 6.0f, 2), E_FAIL);
    ASSERT_EQ(factory.log.size(), 3u);
    EXPECT_EQ(factory.log[0].first, "first");
    EXPECT_EQ(factory.log[1].first, "second");
    EXPECT_EQ(factory.log[2].first, "failing");
}

TEST(YearControl, OnlyTheFirstRootAndItsOwnEventsCount)
{
    NotingFactory factory;
    // Of the four entries just "a" counts. The nested event is not a direct child of the root, the
    // next has another element name, and the last sits in a second root.
    CYearControl control((Events(R"(<event name="a" start="0" end="12" layer="0" />)"
                                 R"(<group><event name="nested" start="0" end="12" layer="0" /></group>)"
                                 R"(<other name="b" start="0" end="12" layer="0" />)") +
                          Events(R"(<event name="second root" start="0" end="12" layer="0" />)"))
                             .c_str(),
                         &factory);
    ASSERT_EQ(control.objects.size(), 1u);
    control.Draw(nullptr, 5.0f, 0);
    EXPECT_EQ(factory.log[0].first, "a");
}

TEST(YearControl, ATextWithoutTheRootGivesNoObjects)
{
    NotingFactory factory;
    // No text, another root, no markup, and a root tag that is never closed: the constructor has
    // to get through each and leave the list empty.
    for (const char* text : {"", "<events><event name=\"a\" /></events>", "not xml at all", "<yearcontrol"}) {
        CYearControl control(text, &factory);
        EXPECT_TRUE(control.objects.empty()) << text;
    }
}

TEST(YearControl, ValuesAreReadAsAtofAndAtoiReadThem)
{
    NotingFactory factory;
    // Leading digits count and the rest is ignored, so "2.5months" is 2.5 and "3rd" is 3; a text
    // without a number is 0. The event then ends before it starts, but its object is still made.
    CYearControl control(Events(R"(<event name="a" start="2.5months" end="x" layer="3rd" />)").c_str(), &factory);
    ASSERT_EQ(control.objects.size(), 1u);
    EXPECT_EQ(control.objects[0]->start, 2.5f);
    EXPECT_EQ(control.objects[0]->end, 0.0f);
    EXPECT_EQ(control.objects[0]->layer, 3);
}

TEST(YearControl, AnEventOfNoLengthDrawsAtItsMonthWithProgressZero)
{
    NotingFactory factory;
    // The usual division would be 0 / 0 here, so an event without length needs its own case, which
    // gives progress 0.
    CYearControl control(Events(R"(<event name="a" start="3" end="3" layer="0" />)").c_str(), &factory);
    control.Draw(nullptr, 3.0f, 0);
    ASSERT_EQ(factory.log.size(), 1u);
    EXPECT_EQ(factory.log[0].second, 0.0f);
}

// The engine's factory, with the kinds it makes and what they read.
class Kinds : public testing::Test {
protected:
    // The one object the engine's factory makes of the event, or null.
    CYearControl::CObject* Make(const std::string& event)
    {
        // Each call replaces the control, so a returned object may be used only until the next
        // Make.
        control = std::make_unique<CYearControl>(Events(event).c_str(), &engine);
        return control->objects.empty() ? nullptr : control->objects[0];
    }

    // Declared before the control, so it is destroyed after it; the objects hold a pointer to this
    // engine.
    CTalveraEngine engine;
    std::unique_ptr<CYearControl> control;
};

TEST_F(Kinds, EachNameMakesItsKind)
{
    const std::pair<const char*, const std::type_info*> kinds[] = {
        {"quad2quad", &typeid(CTalveraEngine::CYear_Quad2Quad)},
        {"quad", &typeid(CTalveraEngine::CYear_Quad)},
        {"icequad", &typeid(CTalveraEngine::CYear_IceQuad)},
        {"invicequad", &typeid(CTalveraEngine::CYear_IceQuad)},
        {"quadgrowing", &typeid(CTalveraEngine::CYear_GrowingQuad)},
        {"invquadgrowing", &typeid(CTalveraEngine::CYear_GrowingQuad)},
        {"water", &typeid(CTalveraEngine::CYear_Water)},
        {"clouds", &typeid(CTalveraEngine::CYear_Clouds)},
        {"quadex", &typeid(CTalveraEngine::CYear_QuadEx)},
    };
    for (const auto& [name, type] : kinds) {
        CYearControl::CObject* object =
            Make(std::string("<event name=\"") + name + "\" start=\"1\" end=\"2\" layer=\"4\"><coords /></event>");
        ASSERT_NE(object, nullptr) << name;
        // typeid gives the exact dynamic type, so an object of a derived kind would not pass for
        // its base.
        EXPECT_EQ(typeid(*object), *type) << name;
        EXPECT_EQ(object->layer, 4);
        // The one cast serves all nine names because every kind derives from CYear_Quad2Quad.
        EXPECT_EQ(static_cast<CTalveraEngine::CYear_Quad2Quad*>(object)->engine, &engine);
    }
    EXPECT_FALSE(static_cast<CTalveraEngine::CYear_IceQuad*>(
                     Make(R"(<event name="icequad" start="0" end="1" layer="0"><coords /></event>)"))
                     ->inverse);
    EXPECT_TRUE(static_cast<CTalveraEngine::CYear_IceQuad*>(
                    Make(R"(<event name="invicequad" start="0" end="1" layer="0"><coords /></event>)"))
                    ->inverse);
    // A growing quad takes its inverse flag from CYear_IceQuad, so the same cast holds for it.
    EXPECT_TRUE(static_cast<CTalveraEngine::CYear_IceQuad*>(
                    Make(R"(<event name="invquadgrowing" start="0" end="1" layer="0"><coords /></event>)"))
                    ->inverse);
}

TEST_F(Kinds, NamesDifferingInCaseOrByABlankAreUnknown)
{
    // Names are compared exactly, with no trimming and no folding of case, and an unknown name
    // adds no object at all.
    for (const char* name : {"Quad", "quad ", "QUAD2QUAD", "snow", ""})
        EXPECT_EQ(Make(std::string("<event name=\"") + name + "\" start=\"0\" end=\"1\" layer=\"0\"><coords /></event>"),
                  nullptr)
            << name;
}

struct CoordsCase {
    const char* name;
    const char* coords;
    float left, top, right, bottom, z;
};

// Kinds is already a testing::Test, so the parameter comes in through the interface alone;
// TestWithParam would add a second Test base.
class Coords : public Kinds, public testing::WithParamInterface<CoordsCase> {};

TEST_P(Coords, GiveTheRectangle)
{
    const auto* quad = static_cast<CTalveraEngine::CYear_Quad2Quad*>(Make(
        std::string("<event name=\"quad2quad\" start=\"0\" end=\"1\" layer=\"0\">") + GetParam().coords + "</event>"));
    ASSERT_NE(quad, nullptr);
    EXPECT_EQ(quad->left, GetParam().left);
    EXPECT_EQ(quad->top, GetParam().top);
    EXPECT_EQ(quad->right, GetParam().right);
    EXPECT_EQ(quad->bottom, GetParam().bottom);
    EXPECT_EQ(quad->z, GetParam().z);
}

// With x and width the right side is 10 + 100 = 110 and the given 500 is ignored; likewise the
// bottom is 20 + 30 = 50. It is the presence of x that counts, not its value: an empty x reads as
// 0 and still beats left="10". The lambda's names become part of the test names, so they have to
// be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Rules, Coords,
    testing::Values(
        CoordsCase{"WidthWinsOverRight", R"(<coords x="10" width="100" right="500" y="20" height="30" />)", 10, 20,
                   110, 50, 0},
        CoordsCase{"Corners", R"(<coords left="10" right="500" top="5" bottom="60" z="0.5" />)", 10, 5, 500, 60,
                   0.5f},
        CoordsCase{"AnEmptyXWinsOverLeft", R"(<coords x="" left="10" y="abc" top="4" right="7" bottom="8" />)", 0, 0,
                   7, 8, 0},
        CoordsCase{"NoCoordsAtAll", "", 0, 0, 0, 0, 0}),
    [](const testing::TestParamInfo<CoordsCase>& info) { return std::string(info.param.name); });

TEST_F(Kinds, TexturesAndTheirNames)
{
    const auto* crossFade = static_cast<CTalveraEngine::CYear_Quad2Quad*>(
        Make(R"(<event name="quad2quad" start="0" end="1" layer="0"><textures tex1="bg_winter" tex2="bg_spring" )"
             R"(tex3="ignored" /><coords /></event>)"));
    EXPECT_EQ(crossFade->tex1, "bg_winter");
    EXPECT_EQ(crossFade->tex2, "bg_spring");

    // The name of the single texture element replaces tex1 and leaves tex2 as the textures element
    // gave it.
    const auto* quad = static_cast<CTalveraEngine::CYear_Quad*>(
        Make(R"(<event name="quad" start="0" end="1" layer="0"><textures tex1="a" tex2="b" />)"
             R"(<texture name="ice_completed" /><coords /></event>)"));
    EXPECT_EQ(quad->tex1, "ice_completed");
    EXPECT_EQ(quad->tex2, "b");

    // The cast to CYear_Water works because the clouds derive from it and read the third texture
    // as it does.
    const auto* water = static_cast<CTalveraEngine::CYear_Water*>(
        Make(R"(<event name="clouds" start="0" end="1" layer="0"><textures tex1="a" tex2="b" tex3="mask" />)"
             R"(<coords /></event>)"));
    EXPECT_EQ(water->tex3, "mask");

    const auto* bare = static_cast<CTalveraEngine::CYear_Water*>(
        Make(R"(<event name="water" start="0" end="1" layer="0"><coords /></event>)"));
    EXPECT_EQ(bare->tex1, "");
    EXPECT_EQ(bare->tex3, "");
}

TEST_F(Kinds, TheSwayOfTheGrowingKinds)
{
    auto* grass = static_cast<CTalveraEngine::CYear_GrowingQuad*>(
        Make(R"(<event name="quadgrowing" start="0" end="1" layer="0"><coords />)"
             R"(<rotation x="100" y="700" amplitude="4" period="500" /></event>)"));
    EXPECT_TRUE(grass->hasRotation);
    EXPECT_EQ(grass->rotationX, 100.0f);
    EXPECT_EQ(grass->rotationY, 700.0f);
    EXPECT_EQ(grass->amplitude, 4.0f);
    EXPECT_EQ(grass->period, 500.0f);
    // The sway is amplitude * progress * sin(time / period). Time / period is a quarter turn here,
    // so progress 0.5 gives 4 * 0.5 * 1 = 2.
    engine.currentTimeMs = 500.0 * 3.14159265358979 / 2;  // sin = 1
    EXPECT_NEAR(grass->SwayAngle(0.5), 2.0f, 1e-5);

    auto* still = static_cast<CTalveraEngine::CYear_GrowingQuad*>(
        Make(R"(<event name="quadgrowing" start="0" end="1" layer="0"><coords /></event>)"));
    EXPECT_FALSE(still->hasRotation);
    // Without a rotation element the angle is 0 even at full progress.
    EXPECT_EQ(still->SwayAngle(1.0), 0.0f);

    // A period of 0 would divide the time by zero, so it has to yield no sway. The event is a
    // quadex, which shows that this kind takes its sway from CYear_GrowingQuad.
    auto* noPeriod = static_cast<CTalveraEngine::CYear_GrowingQuad*>(
        Make(R"(<event name="quadex" start="0" end="1" layer="0"><coords />)"
             R"(<rotation x="1" y="1" amplitude="4" period="0" /></event>)"));
    EXPECT_EQ(noPeriod->SwayAngle(1.0), 0.0f);
}

} // namespace
