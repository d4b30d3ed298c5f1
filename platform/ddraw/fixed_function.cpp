/*
 * Builds GLSL programs that do the work of Direct3D's fixed-function pipeline. A ProgramKey
 * describes the vertex layout, the texture stages and the alpha test; ProgramCache::Get looks it
 * up and, when it is new, has VertexSource and FragmentSource write the shader text, links it and
 * keeps the result. Argument and Operation supply the expressions from which FragmentSource puts
 * together each stage. Linking, uniform set-up and the cache's destructor make GL calls, so they
 * need the context to be current.
 */
#include "fixed_function.h"

#include "gl_program.h"

#include <cstring>
#include <string>
#include <string_view>

namespace ddraw {

// Compares raw bytes, padding included. A key must therefore be zeroed before its fields are
// filled in, or two keys with the same settings could differ and be built twice.
bool ProgramKey::operator==(const ProgramKey& other) const { return std::memcmp(this, &other, sizeof *this) == 0; }

size_t ProgramKeyHash::operator()(const ProgramKey& key) const
{
    // Hashes the same bytes that operator== compares, so equal keys always have equal hashes.
    return std::hash<std::string_view>()(std::string_view(reinterpret_cast<const char*>(&key), sizeof key));
}

// Goes together with Operation: an operation added here without a case there would silently give
// its first argument.
bool SupportedTextureOp(DWORD op)
{
    switch (op) {
    case D3DTOP_DISABLE:
    case D3DTOP_SELECTARG1:
    case D3DTOP_SELECTARG2:
    case D3DTOP_MODULATE:
    case D3DTOP_MODULATE2X:
    case D3DTOP_MODULATE4X:
    case D3DTOP_ADD:
    case D3DTOP_ADDSIGNED:
    case D3DTOP_ADDSIGNED2X:
    case D3DTOP_SUBTRACT:
    case D3DTOP_ADDSMOOTH:
    case D3DTOP_BLENDDIFFUSEALPHA:
    case D3DTOP_BLENDTEXTUREALPHA:
    case D3DTOP_BLENDFACTORALPHA:
    case D3DTOP_BLENDTEXTUREALPHAPM:
    case D3DTOP_BLENDCURRENTALPHA:
        return true;
    default:
        return false;
    }
}

namespace {

// Returns a GLSL expression over the local variables that FragmentSource declares, ending in .a or
// .rgb for the channel wanted.
std::string Argument(uint8_t arg, bool alpha)
{
    std::string source;
    switch (arg & D3DTA_SELECTMASK) {
    case D3DTA_CURRENT:
        source = "current";
        break;
    case D3DTA_TEXTURE:
        source = "texel";
        break;
    case D3DTA_TFACTOR:
        source = "tfactor";
        break;
    case D3DTA_SPECULAR:
        source = "specular";
        break;
    default:
        source = "diffuse";
        break;
    }
    // Replication comes before the complement, so both together mean one minus alpha. For the
    // texture's colour the text grows from texel to vec4(texel.a) to (vec4(1.0) - vec4(texel.a))
    // and ends in .rgb.
    if (arg & D3DTA_ALPHAREPLICATE)
        source = "vec4(" + source + ".a)";
    if (arg & D3DTA_COMPLEMENT)
        source = "(vec4(1.0) - " + source + ")";
    return source + (alpha ? ".a" : ".rgb");
}

// The result of one stage operation on a1 and a2 (of the type the channel needs).
std::string Operation(uint8_t op, const std::string& a1, const std::string& a2)
{
    // mix weights its second operand by alpha, so a1 is the one that shows at alpha 1: with a1 =
    // 1, a2 = 0 and alpha 0.25 the result is 0.25.
    auto blend = [&](const char* alpha) { return "mix(" + a2 + ", " + a1 + ", " + alpha + ")"; };
    switch (op) {
    case D3DTOP_SELECTARG2:
        return a2;
    case D3DTOP_MODULATE:
        return a1 + " * " + a2;
    case D3DTOP_MODULATE2X:
        return a1 + " * " + a2 + " * 2.0";
    case D3DTOP_MODULATE4X:
        return a1 + " * " + a2 + " * 4.0";
    case D3DTOP_ADD:
        return a1 + " + " + a2;
    // The second argument acts as an offset from -0.5 to 0.5: 0.75 and 0.25 give 0.5. Results may
    // leave the range 0 to 1; FragmentSource clamps them.
    case D3DTOP_ADDSIGNED:
        return a1 + " + " + a2 + " - 0.5";
    case D3DTOP_ADDSIGNED2X:
        return "(" + a1 + " + " + a2 + " - 0.5) * 2.0";
    case D3DTOP_SUBTRACT:
        return a1 + " - " + a2;
    // A sum that cannot pass 1 for inputs up to 1: 0.5 and 0.5 give 1.0 - 0.25 = 0.75.
    case D3DTOP_ADDSMOOTH:
        return a1 + " + " + a2 + " - " + a1 + " * " + a2;
    case D3DTOP_BLENDDIFFUSEALPHA:
        return blend("diffuse.a");
    case D3DTOP_BLENDTEXTUREALPHA:
        return blend("texel.a");
    case D3DTOP_BLENDFACTORALPHA:
        return blend("tfactor.a");
    case D3DTOP_BLENDCURRENTALPHA:
        return blend("current.a");
    // Here a1 is taken to be multiplied by alpha already, so only a2 is scaled.
    case D3DTOP_BLENDTEXTUREALPHAPM:
        return a1 + " + " + a2 + " * (1.0 - texel.a)";
    default: // SELECTARG1, and what the device does not carry out
        return a1;
    }
}

const char* Comparison(uint8_t func)
{
    switch (func) {
    case D3DCMP_LESS:
        return "<";
    case D3DCMP_EQUAL:
        return "==";
    case D3DCMP_LESSEQUAL:
        return "<=";
    case D3DCMP_GREATER:
        return ">";
    case D3DCMP_NOTEQUAL:
        return "!=";
    case D3DCMP_GREATEREQUAL:
        return ">=";
    // Null means that no test is written, as for D3DCMP_ALWAYS. FragmentSource deals with
    // D3DCMP_NEVER before it asks.
    default:
        return nullptr;
    }
}

std::string VertexSource(const ProgramKey& key)
{
    std::string s = "#version 330 core\n";
    // Pretransformed vertices carry a fourth component, the reciprocal of w.
    s += key.pretransformed ? "layout(location = 0) in vec4 a_position;\n" : "layout(location = 0) in vec3 a_position;\n";
    s += "layout(location = 1) in vec4 a_diffuse;\nlayout(location = 2) in vec4 a_specular;\n";
    for (int i = 0; i < key.texCoords; ++i)
        s += "layout(location = " + std::to_string(kTexCoordAttribute + i) + ") in vec2 a_tex" + std::to_string(i) +
             ";\nout vec2 v_tex" + std::to_string(i) + ";\n";
    s += "uniform mat4 u_matrix;\nuniform vec4 u_viewport;\nout vec4 v_diffuse;\nout vec4 v_specular;\n"
         "void main() {\n";
    // Multiplying the whole position by w cancels the divide the GPU does later, yet leaves it the
    // w it needs for perspective-correct interpolation. With a fourth component of 0.5, w is 2 and
    // the divide gives ndc back. Depth goes from 0..1 to -1..1, so 0.5 becomes 0.
    if (key.pretransformed) {
        // Pixel positions, a pixel's centre at integer coordinates (see kPixelShift); w = 1 / rhw.
        s += "    float w = a_position.w > 0.0 ? 1.0 / a_position.w : 1.0;\n"
             "    vec2 ndc = (a_position.xy + " + std::to_string(kPixelShift) + " - u_viewport.xy) * u_viewport.zw - 1.0;\n"
             "    gl_Position = vec4(ndc, a_position.z * 2.0 - 1.0, 1.0) * w;\n";
    } else {
        s += "    gl_Position = u_matrix * vec4(a_position, 1.0);\n";
    }
    // Missing colours get neutral values: white changes nothing when multiplied, black nothing
    // when added.
    s += key.diffuse ? "    v_diffuse = a_diffuse;\n" : "    v_diffuse = vec4(1.0);\n";
    s += key.specular ? "    v_specular = a_specular;\n" : "    v_specular = vec4(0.0);\n";
    for (int i = 0; i < key.texCoords; ++i)
        s += "    v_tex" + std::to_string(i) + " = a_tex" + std::to_string(i) + ";\n";
    s += "}\n";
    return s;
}

// The mask drops the modifiers, so a complemented texture argument counts as well.
bool ReadsTexture(uint8_t arg) { return (arg & D3DTA_SELECTMASK) == D3DTA_TEXTURE; }

// Whether a stage's alpha operation reads its texture.
bool AlphaReadsTexture(const StageKey& st)
{
    return st.alphaOp && (ReadsTexture(st.alphaArg1) || ReadsTexture(st.alphaArg2) ||
                          st.alphaOp == D3DTOP_BLENDTEXTUREALPHA || st.alphaOp == D3DTOP_BLENDTEXTUREALPHAPM);
}

// The cascade in two runs: first every stage's alpha, so that the alpha test discards a pixel
// before the textures that only its colour reads are fetched (the software rasteriser then skips
// whole blocks of discarded pixels), then every stage's colour. Each stage's colour sees the
// current colour and alpha of the stage before it, as in one run.
std::string FragmentSource(const ProgramKey& key)
{
    std::string s = "#version 330 core\nin vec4 v_diffuse;\nin vec4 v_specular;\n";
    for (int i = 0; i < key.texCoords; ++i)
        s += "in vec2 v_tex" + std::to_string(i) + ";\n";
    for (int i = 0; i < kStages; ++i)
        if (key.stages[i].colorOp && key.stages[i].textured)
            s += "uniform sampler2D u_stage" + std::to_string(i) + ";\n";
    s += "uniform vec4 u_tfactor;\nuniform float u_alphaRef;\nout vec4 o_colour;\nvoid main() {\n"
         "    vec4 diffuse = v_diffuse;\n    vec4 specular = v_specular;\n    vec4 tfactor = u_tfactor;\n"
         "    vec4 current = diffuse;\n    vec4 texel;\n";
    // The cascade ends at the first stage without a colour operation: with operations in stages 0
    // and 2 only, the count is 1 and stage 2 is ignored.
    int stages = 0;
    while (stages < kStages && key.stages[stages].colorOp)
        ++stages;
    // Declares texelN, so it must be written exactly once per stage. The alpha run and the colour
    // run use opposite answers of AlphaReadsTexture to decide which of them does it.
    const auto fetch = [&](int i) {
        const StageKey& st = key.stages[i];
        const std::string n = std::to_string(i);
        if (!st.textured)
            return "    vec4 texel" + n + " = vec4(1.0);\n"; // a stage without a texture reads opaque white
        // A stage that names a coordinate set the vertices lack samples at 0, 0, as v_texN would
        // be undeclared.
        const std::string coord = st.texCoord < key.texCoords ? "v_tex" + std::to_string(st.texCoord) : "vec2(0.0)";
        return "    vec4 texel" + n + " = texture(u_stage" + n + ", " + coord + ");\n";
    };

    // alphaN is the alpha that enters stage N and alphaN+1 the one that leaves it; two stages give
    // alpha0, alpha1 and alpha2. The colour run reads them back.
    s += "    float alpha0 = diffuse.a;\n";
    for (int i = 0; i < stages; ++i) {
        const StageKey& st = key.stages[i];
        const std::string n = std::to_string(i), next = std::to_string(i + 1);
        if (AlphaReadsTexture(st))
            s += fetch(i) + "    texel = texel" + n + ";\n";
        // Without an alpha operation the alpha passes through unchanged.
        if (st.alphaOp)
            s += "    current.a = clamp(" +
                 Operation(st.alphaOp, Argument(st.alphaArg1, true), Argument(st.alphaArg2, true)) + ", 0.0, 1.0);\n";
        s += "    float alpha" + next + " = current.a;\n";
    }
    // For the other functions, u_alphaRef has to be on the 0 to 255 scale: an alpha of 0.5 becomes
    // floor(127.5 + 0.5) = 128 before it is compared.
    if (key.alphaFunc == D3DCMP_NEVER) {
        s += "    discard;\n";
    } else if (const char* cmp = Comparison(key.alphaFunc)) {
        // Alpha is compared as the 8-bit value the reference is given in.
        s += "    if (!(floor(current.a * 255.0 + 0.5) " + std::string(cmp) + " u_alphaRef)) discard;\n";
    }

    // The colour run starts again from the diffuse colour; what the alpha run found is kept in the
    // alphaN variables.
    s += "    current = diffuse;\n";
    for (int i = 0; i < stages; ++i) {
        const StageKey& st = key.stages[i];
        const std::string n = std::to_string(i), next = std::to_string(i + 1);
        if (!AlphaReadsTexture(st))
            s += fetch(i);
        // Puts back the alpha that entered this stage, because the colour operation may read
        // current.a, while the stage's own alpha result is applied only afterwards.
        s += "    texel = texel" + n + ";\n    current.a = alpha" + n + ";\n";
        s += "    current = vec4(clamp(" +
             Operation(st.colorOp, Argument(st.colorArg1, false), Argument(st.colorArg2, false)) +
             ", 0.0, 1.0), alpha" + next + ");\n";
    }
    // Added after the last stage and to the colour alone, so alpha keeps the value that was
    // tested.
    if (key.specularAdd)
        s += "    current.rgb = clamp(current.rgb + specular.rgb, 0.0, 1.0);\n";
    s += "    o_colour = current;\n}\n";
    return s;
}

} // namespace

ProgramCache::~ProgramCache()
{
    // Entries whose link failed hold program 0, which glDeleteProgram ignores.
    for (auto& [key, program] : programs_)
        glDeleteProgram(program.program);
}

// Returns null if the program could not be built. Otherwise the pointer is to the cache's own
// entry, which the caller must not delete.
const FixedFunctionProgram* ProgramCache::Get(const ProgramKey& key)
{
    // A failed build is remembered too, so a bad key costs one attempt and not one for each draw.
    if (auto it = programs_.find(key); it != programs_.end())
        return it->second.program ? &it->second : nullptr;
    FixedFunctionProgram p;
    p.program = LinkProgram(VertexSource(key), FragmentSource(key));
    if (p.program) {
        p.matrix = glGetUniformLocation(p.program, "u_matrix");
        p.viewport = glGetUniformLocation(p.program, "u_viewport");
        p.textureFactor = glGetUniformLocation(p.program, "u_tfactor");
        p.alphaReference = glGetUniformLocation(p.program, "u_alphaRef");
        // glUniform1i acts on the program in use, so the new one must be bound first. It stays
        // bound afterwards, which matters to a caller that keeps track of the current program.
        glUseProgram(p.program);
        for (int i = 0; i < kStages; ++i) {
            const GLint sampler = glGetUniformLocation(p.program, ("u_stage" + std::to_string(i)).c_str());
            // The location is -1 for stages whose sampler is undeclared or unused. Stage i reads
            // texture unit i; the program keeps that setting, so it is made once.
            if (sampler >= 0)
                glUniform1i(sampler, i);
        }
    }
    auto [it, inserted] = programs_.emplace(key, p);
    return it->second.program ? &it->second : nullptr;
}

} // namespace ddraw
