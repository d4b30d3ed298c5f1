/*
 * Reads a whole .X file from memory into an XDocument. ReadXFile checks the header, inflates a
 * compressed body, lexes it and runs XParser over the tokens, which adds declared templates to the
 * caller's set and builds objects by walking their templates member by member. Both happen in one
 * pass, so a template must be known before the first object that uses it. ReadXFile fails only for
 * a bad header or bad compressed data; damage further on goes into doc.error, and the top-level
 * objects read before it are kept and indexed.
 */
#include "XParser.h"

#include "XMszip.h"
#include "XToken.h"

#include <platform/debug_channel.h>
#include <platform/dxfile.h>

#include <cstring>
#include <string_view>

namespace {

// Deep enough for every real model; shallow enough that hostile files cannot exhaust the stack.
constexpr int kMaxObjectDepth = 128;
// Bounds templates nested as member types, which also stops a template that contains itself.
constexpr int kMaxMemberDepth = 16;

class XParser {
public:
    XParser(const XTokenList& list, XTemplateSet& templates) : list_(list), templates_(templates) {}

    HRESULT ParseFile(XDocument& doc)
    {
        for (;;) {
            const XToken& t = Peek();
            if (t.kind == XTok::End)
                return DXFILE_OK;
            HRESULT hr;
            if (t.kind == XTok::Template) {
                hr = ParseTemplate();
            } else if (t.kind == XTok::Name) {
                // Enters the document only when complete: a damaged child discards the whole
                // top-level object around it.
                std::unique_ptr<XObject> object;
                hr = ParseObject(object, 0);
                if (SUCCEEDED(hr))
                    doc.objects.push_back(std::move(object));
            } else {
                hr = DXFILEERR_PARSEERROR;
            }
            if (FAILED(hr))
                return hr;
        }
    }

    // How many tokens have been read: where a damaged object stopped the parse.
    std::size_t Position() const { return pos_; }

private:
    // A single value already read, kept as a possible array size. The name is a view into the
    // template, which a shared_ptr keeps alive while the list is in use.
    struct CountValue {
        std::string_view name;
        DWORD value;
    };

    const XToken& Peek() const { return list_.tokens[pos_]; }
    // Stays put on End and Bad, so a failed match cannot run past the list, which is indexed
    // without a bounds check. The references returned stay valid because the list does not change
    // during the parse.
    const XToken& Next()
    {
        const XToken& t = list_.tokens[pos_];
        if (t.kind != XTok::End && t.kind != XTok::Bad)
            ++pos_;
        return t;
    }
    bool Accept(XTok kind)
    {
        if (Peek().kind != kind)
            return false;
        Next();
        return true;
    }
    // Treats commas and semicolons alike, in whatever number, so 1;2;; and 1,2 read the same.
    void SkipSeparators()
    {
        while (Peek().kind == XTok::Comma || Peek().kind == XTok::Semicolon)
            ++pos_;
    }
    const GUID& GuidOf(const XToken& t) const { return list_.guids[t.integer]; }

    // Type names of members are stored without a lookup; ParseMembers does that when an object is
    // read. The template joins the set only after its closing brace, so a damaged one is not
    // added.
    HRESULT ParseTemplate()
    {
        Next(); // template
        auto tmpl = std::make_shared<XTemplate>();
        const XToken& name = Next();
        if (name.kind != XTok::Name || !Accept(XTok::OBrace))
            return DXFILEERR_PARSEERROR;
        tmpl->name = name.text;
        if (Peek().kind == XTok::Guid)
            tmpl->id = GuidOf(Next());
        for (;;) {
            SkipSeparators();
            const XToken& t = Peek();
            if (t.kind == XTok::CBrace) {
                Next();
                break;
            }
            HRESULT hr = t.kind == XTok::OBracket ? ParseRestriction(*tmpl) : ParseMember(*tmpl);
            if (FAILED(hr))
                return hr;
        }
        templates_.Add(std::move(tmpl));
        return DXFILE_OK;
    }

    HRESULT ParseMember(XTemplate& tmpl)
    {
        if (tmpl.kind != XTemplate::Kind::Closed)
            return DXFILEERR_PARSEERROR; // members come before the restriction
        XMember m;
        m.isArray = Accept(XTok::Array);
        const XToken& type = Next();
        if (type.kind == XTok::Type)
            m.prim = type.prim;
        else if (type.kind == XTok::Name)
            m.typeName = type.text;
        else
            return DXFILEERR_PARSEERROR;
        if (Peek().kind == XTok::Name)
            m.name = Next().text;
        // Each pair of brackets adds one dimension, fixed or named: matrix[16] stores the count
        // 16, vertices[nVertices] stores the name for ArrayCount to look up.
        while (m.isArray && Accept(XTok::OBracket)) {
            const XToken& b = Next();
            XArrayBound bound;
            if (b.kind == XTok::Integer)
                bound.count = b.integer;
            else if (b.kind == XTok::Name)
                bound.member = b.text;
            else
                return DXFILEERR_PARSEERROR;
            if (!Accept(XTok::CBracket))
                return DXFILEERR_PARSEERROR;
            m.bounds.push_back(std::move(bound));
        }
        if (m.isArray && m.bounds.empty())
            return DXFILEERR_BADARRAYSIZE;
        if (!Accept(XTok::Semicolon))
            return DXFILEERR_PARSEERROR;
        tmpl.members.push_back(std::move(m));
        return DXFILE_OK;
    }

    // Sets which children the template takes. Dots make it open; names make it restricted and add
    // up in allowed. A template already open stays open when a name list follows.
    HRESULT ParseRestriction(XTemplate& tmpl)
    {
        Next(); // [
        if (Peek().kind == XTok::Dot) {
            while (Accept(XTok::Dot)) {
            }
            if (!Accept(XTok::CBracket))
                return DXFILEERR_PARSEERROR;
            tmpl.kind = XTemplate::Kind::Open;
            return DXFILE_OK;
        }
        for (;;) {
            const XToken& name = Next();
            if (name.kind != XTok::Name)
                return DXFILEERR_PARSEERROR;
            XTemplateRestriction r;
            r.name = name.text;
            if (Peek().kind == XTok::Guid) {
                r.id = GuidOf(Next());
                r.hasId = true;
            }
            if (tmpl.kind != XTemplate::Kind::Open) {
                tmpl.kind = XTemplate::Kind::Restricted;
                tmpl.allowed.push_back(std::move(r));
            }
            if (Accept(XTok::CBracket))
                return DXFILE_OK;
            if (!Accept(XTok::Comma))
                return DXFILEERR_PARSEERROR;
        }
    }

    HRESULT ParseObject(std::unique_ptr<XObject>& out, int depth)
    {
        // Top-level objects start at depth 0, so 128 levels parse and the next is refused.
        if (depth >= kMaxObjectDepth)
            return DXFILEERR_BADOBJECT;
        const XToken& type = Next();
        auto object = std::make_unique<XObject>();
        object->tmpl = templates_.Find(type.text);
        if (!object->tmpl)
            return DXFILEERR_NOTEMPLATE;
        if (Peek().kind == XTok::Name)
            object->name = Next().text;
        if (!Accept(XTok::OBrace))
            return DXFILEERR_PARSEERROR;
        if (Peek().kind == XTok::Guid)
            object->id = GuidOf(Next());
        HRESULT hr = ParseMembers(*object->tmpl, *object, 0, true);
        if (FAILED(hr))
            return hr;
        for (;;) {
            SkipSeparators();
            const XToken& t = Peek();
            if (t.kind == XTok::CBrace) {
                Next();
                break;
            }
            XChild child;
            // A brace without a type is a reference. Its target may come later in the file, so
            // only the name and GUID are kept, for XDocument::Resolve to look up after Index.
            if (t.kind == XTok::OBrace) {
                Next();
                if (Peek().kind == XTok::Name)
                    child.refName = Next().text;
                if (Peek().kind == XTok::Guid)
                    child.refId = GuidOf(Next());
                SkipSeparators();
                if (!Accept(XTok::CBrace))
                    return DXFILEERR_PARSEERROR;
                if (object->tmpl->kind == XTemplate::Kind::Closed)
                    return DXFILEERR_BADOBJECT;
            } else if (t.kind == XTok::Name) {
                hr = ParseObject(child.object, depth + 1);
                if (FAILED(hr))
                    return hr;
                // Allows needs the child's template, so this check can only follow the parse of
                // the child.
                if (object->tmpl->kind == XTemplate::Kind::Closed || !object->tmpl->Allows(*child.object->tmpl))
                    return DXFILEERR_BADOBJECT;
            } else {
                return DXFILEERR_PARSEERROR;
            }
            object->children.push_back(std::move(child));
        }
        out = std::move(object);
        return DXFILE_OK;
    }

    // Whether one element of the member reads at least one value, so that an array of them
    // cannot spin through a huge count without consuming the file.
    bool ReadsValue(const XMember& m, int depth) const
    {
        // A named size may turn out to be 0, so it cannot vouch for a value; only fixed sizes
        // above 0 do.
        if (m.isArray) {
            for (const XArrayBound& b : m.bounds) {
                if (!b.member.empty() || b.count == 0)
                    return false;
            }
        }
        return ElementReadsValue(m, depth);
    }

    // Follows member types until it meets a primitive. MeshFace passes through its DWORD count,
    // even if the array after it is empty. An unknown type, or one nested too deep, counts as
    // reading nothing.
    bool ElementReadsValue(const XMember& m, int depth) const
    {
        if (m.prim != XPrim::None)
            return true;
        if (depth >= kMaxMemberDepth)
            return false;
        auto tmpl = templates_.Find(m.typeName);
        if (!tmpl)
            return false;
        for (const XMember& sub : tmpl->members) {
            if (ReadsValue(sub, depth + 1))
                return true;
        }
        return false;
    }

    // Multiplies the dimensions, so [4][4] gives 16 and a 0 gives an empty array. A named size
    // must belong to an earlier single member of the same template; with a repeated name the last
    // one read wins.
    HRESULT ArrayCount(const XMember& m, const std::vector<CountValue>& counts, std::uint64_t& count) const
    {
        count = 1;
        for (const XArrayBound& b : m.bounds) {
            std::uint64_t n = b.count;
            if (!b.member.empty()) {
                bool found = false;
                for (const CountValue& c : counts) {
                    if (XNameEqual(c.name, b.member)) {
                        n = c.value;
                        found = true;
                    }
                }
                if (!found)
                    return DXFILEERR_BADARRAYSIZE;
            }
            count *= n;
            // Tested after each step: both factors fit in 32 bits, so the 64-bit product cannot
            // wrap first.
            if (count > 0xFFFFFFFFull)
                return DXFILEERR_BADARRAYSIZE;
        }
        return DXFILE_OK;
    }

    // Appends the values of one template to object.data, calling itself for members that are
    // templates. counts is local to each call, so an array size cannot name a member of the
    // enclosing template.
    HRESULT ParseMembers(const XTemplate& tmpl, XObject& object, int depth, bool topLevel)
    {
        if (depth >= kMaxMemberDepth)
            return DXFILEERR_BADTYPE;
        std::vector<CountValue> counts;
        for (const XMember& m : tmpl.members) {
            std::size_t start = object.data.size();
            std::shared_ptr<const XTemplate> sub;
            if (m.prim == XPrim::None) {
                sub = templates_.Find(m.typeName);
                if (!sub)
                    return DXFILEERR_NOTEMPLATE;
            }
            std::uint64_t count = 1;
            if (m.isArray) {
                HRESULT hr = ArrayCount(m, counts, count);
                if (FAILED(hr))
                    return hr;
                if (count > 0 && !ElementReadsValue(m, depth))
                    return DXFILEERR_BADARRAYSIZE;
                if (m.prim != XPrim::None) {
                    // A value takes at least one token, so the tokens left cap the reservation: a
                    // claimed count of 1000000000 with 50 tokens left reserves room for 50 values.
                    std::size_t left = list_.tokens.size() - pos_;
                    std::size_t expect = count < left ? static_cast<std::size_t>(count) : left;
                    object.data.reserve(start + expect * XPrimSize(m.prim));
                }
            }
            for (std::uint64_t k = 0; k < count; ++k) {
                HRESULT hr;
                if (sub) {
                    hr = ParseMembers(*sub, object, depth + 1, false);
                } else {
                    DWORD value = 0;
                    hr = ParseValue(m.prim, object, value);
                    if (SUCCEEDED(hr) && !m.isArray)
                        counts.push_back({m.name, value});
                }
                if (FAILED(hr))
                    return hr;
            }
            // Nested values get no slot of their own; their bytes belong to the member around
            // them. A Mesh with 3 vertices has nVertices at offset 0, size 4, vertices at 4, size
            // 36, and nFaces at 40.
            if (topLevel)
                object.members.push_back({m.name, start, object.data.size() - start});
        }
        return DXFILE_OK;
    }

    template <class T>
    static void Put(XObject& object, T value)
    {
        // The data is packed without padding, so a DWORD after a WORD starts at offset 2 and needs
        // memcpy.
        std::size_t at = object.data.size();
        object.data.resize(at + sizeof(T));
        std::memcpy(object.data.data() + at, &value, sizeof(T));
    }

    // Stores one value and, for integer types, reports it in value so that ParseMembers can use it
    // as an array size. Float members accept integer tokens, but integer members refuse float
    // tokens.
    HRESULT ParseValue(XPrim prim, XObject& object, DWORD& value)
    {
        SkipSeparators();
        const XToken& t = Next();
        switch (prim) {
        case XPrim::Float:
        case XPrim::Double:
            if (t.kind != XTok::Float && t.kind != XTok::Integer)
                return DXFILEERR_PARSEERROR;
            if (prim == XPrim::Float)
                Put(object, static_cast<float>(t.number));
            else
                Put(object, t.number);
            return DXFILE_OK;
        case XPrim::String: {
            if (t.kind != XTok::String)
                return DXFILEERR_PARSEERROR;
            auto text = std::make_unique<char[]>(t.text.size() + 1);
            std::memcpy(text.get(), t.text.data(), t.text.size());
            text[t.text.size()] = '\0';
            // data holds the pointer itself, while object.strings owns the text. Moving the
            // unique_ptr leaves the characters in place, so the pointer stays valid as long as the
            // object keeps its strings.
            Put(object, static_cast<char*>(text.get()));
            object.strings.push_back(std::move(text));
            return DXFILE_OK;
        }
        default:
            break;
        }
        if (t.kind != XTok::Integer)
            return DXFILEERR_PARSEERROR;
        value = t.integer;
        switch (prim) {
        case XPrim::Char:
        case XPrim::Uchar:
            // Narrow types keep the low bits: 300 becomes 44 in a single byte.
            Put(object, static_cast<BYTE>(value));
            break;
        case XPrim::Word:
        case XPrim::Sword:
            Put(object, static_cast<WORD>(value));
            break;
        default:
            Put(object, value);
            break;
        }
        return DXFILE_OK;
    }

    const XTokenList& list_;
    XTemplateSet& templates_;
    std::size_t pos_ = 0;
};

bool Is(const char* p, const char* text) { return std::memcmp(p, text, 4) == 0; }

} // namespace

HRESULT ReadXFile(const void* data, std::size_t size, XTemplateSet& templates, XDocument& doc)
{
    constexpr std::size_t kHeader = 16;
    const char* bytes = static_cast<const char*>(data);
    if (!bytes || size < kHeader || !Is(bytes, "xof "))
        return DXFILEERR_BADFILETYPE;
    if (!Is(bytes + 4, "0302") && !Is(bytes + 4, "0303"))
        return DXFILEERR_BADFILEVERSION;
    const char* format = bytes + 8;
    bool text = Is(format, "txt ") || Is(format, "tzip");
    bool binary = Is(format, "bin ") || Is(format, "bzip");
    if (!text && !binary)
        return DXFILEERR_BADFILETYPE;
    unsigned floatBytes = 0;
    if (Is(bytes + 12, "0032"))
        floatBytes = 4;
    else if (Is(bytes + 12, "0064"))
        floatBytes = 8;
    else
        return DXFILEERR_BADFILEFLOATSIZE;

    std::string_view body(bytes + kHeader, size - kHeader);
    // Has to live until the parse ends, because body and the token texts can point into it.
    std::string inflated;
    if (Is(format, "tzip") || Is(format, "bzip")) {
        HRESULT hr = InflateMszipX(body, inflated);
        if (FAILED(hr))
            return hr;
        body = inflated;
    }

    XTokenList tokens;
    HRESULT lexed = text ? LexTextX(body, tokens) : LexBinaryX(body, floatBytes, tokens);
    // Bad must go in before End: without it, a lexing error between two objects would look like
    // the end of the file. The tokens before it are still parsed.
    if (FAILED(lexed)) {
        XToken bad;
        bad.kind = XTok::Bad;
        tokens.tokens.push_back(bad);
    }
    // Peek and Next rely on this last token to stop, as they do not check the list's size.
    XToken end;
    end.kind = XTok::End;
    tokens.tokens.push_back(end);

    XParser parser(tokens, templates);
    doc.error = parser.ParseFile(doc);
    if (FAILED(doc.error))
        platform::DebugCall(platform::DebugChannel::dxfile, "ReadXFile: damaged object", size, doc.objects.size(),
                            parser.Position())
            .Failed(doc.error);
    // Runs after a failed parse too, so that the objects that were read can still be found by name
    // or GUID.
    doc.Index();
    return DXFILE_OK;
}
