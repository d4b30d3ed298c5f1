// The device's drawing: draw calls gathered into batches, the GL state set from the device's
// states, and the batch drawn with one GL call.
#include "device.h"

#include "formats.h"
#include "gl_state.h"
#include "surface.h"
#include "vertex_format.h"
#include "viewport.h"

#include <platform/d3dx.h>
#include <platform/debug_channel.h>

#include <algorithm>
#include <cstring>

namespace ddraw {

using platform::DebugCall;
using platform::DebugChannel;

// ---- Drawing ----------------------------------------------------------------------------------

HRESULT Device::DrawPrimitive(D3DPRIMITIVETYPE type, DWORD vertexFormat, LPVOID vertices, DWORD vertexCount, DWORD)
{
    const DebugCall call(DebugChannel::ddraw, "IDirect3DDevice3::DrawPrimitive", type, vertexFormat, vertices,
                         vertexCount);
    if (HRESULT hr = Usable(); FAILED(hr))
        return call.Result(hr);
    return call.Result(Append(type, vertexFormat, vertices, vertexCount, nullptr, 0));
}

HRESULT Device::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, DWORD vertexFormat, LPVOID vertices, DWORD vertexCount,
                                     LPWORD indices, DWORD indexCount, DWORD)
{
    const DebugCall call(DebugChannel::ddraw, "IDirect3DDevice3::DrawIndexedPrimitive", type, vertexFormat, vertices,
                         vertexCount, indices, indexCount);
    if (HRESULT hr = Usable(); FAILED(hr))
        return call.Result(hr);
    if (!indices && indexCount)
        return call.Failed(DDERR_INVALIDPARAMS);
    return call.Result(Append(type, vertexFormat, vertices, vertexCount, indices, indexCount));
}

// Rewrites each primitive type as a plain list of points, lines or triangles, so that calls with
// the same vertex format and list kind can be drawn together. Nothing is drawn here unless an
// earlier batch has to go first.
HRESULT Device::Append(D3DPRIMITIVETYPE type, DWORD vertexFormat, const void* vertices, DWORD vertexCount,
                       const WORD* indices, DWORD indexCount)
{
    if (!inScene_)
        return D3DERR_SCENE_NOT_IN_SCENE;
    VertexLayout layout;
    if (!Layout(vertexFormat, layout))
        return D3DERR_INVALIDVERTEXFORMAT;
    if (type < D3DPT_POINTLIST || type > D3DPT_TRIANGLEFAN)
        return DDERR_INVALIDPARAMS;
    if (!vertices && vertexCount)
        return DDERR_INVALIDPARAMS;
    // The number of corners the primitive is built from. The range test below matters because
    // indices are rebased: one past the caller's vertices could pick a vertex of a later draw in
    // the batch.
    const DWORD count = indices ? indexCount : vertexCount;
    if (indices)
        for (DWORD i = 0; i < indexCount; ++i)
            if (indices[i] >= vertexCount)
                return DDERR_INVALIDPARAMS;
    if (count == 0)
        return D3D_OK;

    const GLenum mode = type == D3DPT_POINTLIST ? GL_POINTS
                        : (type == D3DPT_LINELIST || type == D3DPT_LINESTRIP) ? GL_LINES
                                                                               : GL_TRIANGLES;
    // Another device on the same context may hold an undrawn batch; drawing it first keeps the
    // order in which the calls were made.
    if (gl_->PendingDevice() && gl_->PendingDevice() != this)
        gl_->FlushPendingDraws();
    // Has to come before the two assignments, since Flush reads the old batch's format and mode.
    // The test is on vertices, as a draw too short for one primitive leaves vertices but no
    // indices.
    if (!batchVertices_.empty() && (vertexFormat != batchFormat_ || mode != batchMode_))
        Flush();
    batchFormat_ = vertexFormat;
    batchMode_ = mode;

    // With 4 vertices gathered already, this draw's index 2 becomes 6. Every vertex is copied,
    // including those no index uses, so the caller's numbering needs only this one offset.
    const GLuint base = batchVertexCount_;
    const auto* bytes = static_cast<const unsigned char*>(vertices);
    batchVertices_.insert(batchVertices_.end(), bytes, bytes + size_t(vertexCount) * layout.stride);
    batchVertexCount_ += vertexCount;

    auto index = [&](DWORD i) { return base + (indices ? indices[i] : i); };
    // The batch grows by the primitive's indices at once, written in place.
    auto grow = [this](size_t n) {
        const size_t at = batchIndices_.size();
        batchIndices_.resize(at + n);
        return batchIndices_.data() + at;
    };
    switch (type) {
    case D3DPT_POINTLIST: {
        GLuint* out = grow(count);
        for (DWORD i = 0; i < count; ++i)
            *out++ = index(i);
        break;
    }
    case D3DPT_LINELIST: {
        // Whole pairs only: 5 corners give 5 / 2 * 2 = 4 indices, two lines, and the fifth is left
        // out. The size must match what the loop writes, or it would run past the end or leave
        // stray zeros.
        GLuint* out = grow(count / 2 * 2);
        for (DWORD i = 0; i + 1 < count; i += 2) {
            *out++ = index(i);
            *out++ = index(i + 1);
        }
        break;
    }
    case D3DPT_LINESTRIP: {
        GLuint* out = grow(count > 1 ? 2 * (count - 1) : 0);
        for (DWORD i = 0; i + 1 < count; ++i) {
            *out++ = index(i);
            *out++ = index(i + 1);
        }
        break;
    }
    case D3DPT_TRIANGLELIST: {
        GLuint* out = grow(count / 3 * 3);
        for (DWORD i = 0; i + 2 < count; i += 3) {
            *out++ = index(i);
            *out++ = index(i + 1);
            *out++ = index(i + 2);
        }
        break;
    }
    case D3DPT_TRIANGLESTRIP: {
        // Every other triangle of a strip is taken in reverse, so all keep the first one's winding.
        GLuint* out = grow(count > 2 ? 3 * (count - 2) : 0);
        // For i = 0 the corners are 0, 1, 2; for i = 1 the first two swap and give 2, 1, 3.
        for (DWORD i = 0; i + 2 < count; ++i) {
            *out++ = index(i + (i & 1));
            *out++ = index(i + 1 - (i & 1));
            *out++ = index(i + 2);
        }
        break;
    }
    case D3DPT_TRIANGLEFAN: {
        // Five corners give (0,1,2), (0,2,3) and (0,3,4), 9 indices. With one corner the unsigned
        // count - 2 would wrap, hence the test.
        GLuint* out = grow(count > 2 ? 3 * (count - 2) : 0);
        for (DWORD i = 1; i + 1 < count; ++i) {
            *out++ = index(0);
            *out++ = index(i);
            *out++ = index(i + 1);
        }
        break;
    }
    }
    gl_->SetPendingDevice(this);
    return D3D_OK;
}

ProgramKey Device::Key() const
{
    ProgramKey key;
    VertexLayout layout;
    Layout(batchFormat_, layout);
    // Four position floats mean x, y, z and rhw: vertices already in screen space, which must skip
    // the matrices.
    key.pretransformed = layout.positionSize == 4;
    key.diffuse = layout.diffuse >= 0;
    key.specular = layout.specular >= 0;
    key.texCoords = uint8_t(layout.texCoords);
    key.specularAdd = renderStates_[D3DRENDERSTATE_SPECULARENABLE] ? 1 : 0;
    const DWORD alphaFunc = renderStates_[D3DRENDERSTATE_ALPHAFUNC];
    // An alpha test that passes everything equals no test, so ALWAYS and values outside the valid
    // range both end as 0 and share the program without a test, while LESSEQUAL, for one, stays 4.
    if (renderStates_[D3DRENDERSTATE_ALPHATESTENABLE] && alphaFunc != D3DCMP_ALWAYS)
        key.alphaFunc = uint8_t(alphaFunc >= D3DCMP_NEVER && alphaFunc <= D3DCMP_ALWAYS ? alphaFunc : D3DCMP_ALWAYS);
    if (key.alphaFunc == D3DCMP_ALWAYS)
        key.alphaFunc = 0;
    for (int i = 0; i < kStages; ++i) {
        const DWORD* s = stageStates_[i];
        // The first disabled stage ends the chain, so later stages stay at their defaults in the
        // key and leftover states there do not lead to new programs.
        if (s[D3DTSS_COLOROP] == D3DTOP_DISABLE || s[D3DTSS_COLOROP] == 0)
            break;
        StageKey& st = key.stages[i];
        st.colorOp = uint8_t(s[D3DTSS_COLOROP]);
        st.colorArg1 = uint8_t(s[D3DTSS_COLORARG1]);
        st.colorArg2 = uint8_t(s[D3DTSS_COLORARG2]);
        st.alphaOp = s[D3DTSS_ALPHAOP] == D3DTOP_DISABLE ? 0 : uint8_t(s[D3DTSS_ALPHAOP]);
        st.alphaArg1 = uint8_t(s[D3DTSS_ALPHAARG1]);
        st.alphaArg2 = uint8_t(s[D3DTSS_ALPHAARG2]);
        // The low 16 bits hold the set number. Capping at kMaxTexCoords, one past the last set,
        // keeps a large number from wrapping in 8 bits onto a real set: 256 would otherwise become
        // 0.
        st.texCoord = uint8_t(std::min<DWORD>(s[D3DTSS_TEXCOORDINDEX] & 0xFFFF, kMaxTexCoords));
        st.textured = textures_[i] ? 1 : 0;
    }
    return key;
}

void Device::ApplyState()
{
    // The program also depends on the vertex format of the batch.
    const bool full = !gl_->HoldsStateOf(this) || appliedFormat_ != batchFormat_;
    // The GL state can pass to another owner of the context, and then everything is set again even
    // though no state of this device changed.
    if (!stateDirty_ && !full)
        return;
    glBindVertexArray(vao_);
    glBindFramebuffer(GL_FRAMEBUFFER, target_->RenderFramebuffer());
    const D3DVIEWPORT2 vp = ViewportData();
    glViewport(GLint(vp.dwX), GLint(vp.dwY), GLsizei(vp.dwWidth), GLsizei(vp.dwHeight));
    glDepthRange(vp.dvMinZ, vp.dvMaxZ);
    glDisable(GL_SCISSOR_TEST);

    const DWORD* rs = renderStates_;
    // A target without a z surface acts as if z were disabled. GL writes no depth while the depth
    // test is off, so the other branch need not set the mask.
    if (rs[D3DRENDERSTATE_ZENABLE] != D3DZB_FALSE && target_->ZSurface()) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(CompareFunc(rs[D3DRENDERSTATE_ZFUNC]));
        glDepthMask(rs[D3DRENDERSTATE_ZWRITEENABLE] ? GL_TRUE : GL_FALSE);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    if (rs[D3DRENDERSTATE_ALPHABLENDENABLE]) {
        glEnable(GL_BLEND);
        DWORD src = rs[D3DRENDERSTATE_SRCBLEND], dst = rs[D3DRENDERSTATE_DESTBLEND];
        // The BOTH modes are given through the source factor alone and override whatever the
        // destination factor says.
        if (src == D3DBLEND_BOTHSRCALPHA) {
            src = D3DBLEND_SRCALPHA;
            dst = D3DBLEND_INVSRCALPHA;
        } else if (src == D3DBLEND_BOTHINVSRCALPHA) {
            src = D3DBLEND_INVSRCALPHA;
            dst = D3DBLEND_SRCALPHA;
        }
        const bool targetAlpha = Info(target_->PixelFormatKind()).alpha;
        glBlendFunc(BlendFactor(src, targetAlpha), BlendFactor(dst, targetAlpha));
    } else {
        glDisable(GL_BLEND);
    }
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // Rows are drawn top first, so a triangle that is clockwise on the screen is
    // counter-clockwise in GL's window coordinates.
    glFrontFace(GL_CCW);
    // Screen-clockwise triangles are GL's front faces under the setting above, so D3DCULL_CW drops
    // GL_FRONT and D3DCULL_CCW drops GL_BACK.
    switch (rs[D3DRENDERSTATE_CULLMODE]) {
    case D3DCULL_CW:
        glEnable(GL_CULL_FACE);
        glCullFace(GL_FRONT);
        break;
    case D3DCULL_CCW:
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        break;
    default:
        glDisable(GL_CULL_FACE);
        break;
    }

    program_ = programs_.Get(Key());
    if (program_) {
        glUseProgram(program_->program);
        // world x view x projection, then the clip mapping of this viewport: y flips (rows are
        // stored top first), depth 0..1 becomes -1..1, and the pixel shift moves a pixel's centre
        // to integer coordinates.
        D3DMATRIX clip{};
        clip._11 = 1.0f;
        clip._22 = -1.0f;
        clip._33 = 2.0f;
        // In the fourth row, so it is multiplied by w and survives the divide as a fixed shift.
        // The viewport spans 2 clip units, so one pixel is 2 / 640 = 0.003125 at 640 wide.
        clip._41 = 2.0f * kPixelShift / float(vp.dwWidth);
        clip._42 = 2.0f * kPixelShift / float(vp.dwHeight);
        clip._43 = -1.0f;
        clip._44 = 1.0f;
        D3DMATRIX m;
        D3DXMatrixMultiply(&m, &world_, &view_);
        D3DXMatrixMultiply(&m, &m, &projection_);
        D3DXMatrixMultiply(&m, &m, &clip);
        // No transpose: D3D's row-vector matrices in row order have the same memory layout as GL's
        // column-vector matrices in column order.
        glUniformMatrix4fv(program_->matrix, 1, GL_FALSE, &m.m[0][0]);
        glUniform4f(program_->viewport, float(vp.dwX), float(vp.dwY), 2.0f / float(vp.dwWidth),
                    2.0f / float(vp.dwHeight));
        float factor[4];
        ColorToFloats(rs[D3DRENDERSTATE_TEXTUREFACTOR], factor);
        glUniform4fv(program_->textureFactor, 1, factor);
        glUniform1f(program_->alphaReference, float(rs[D3DRENDERSTATE_ALPHAREF] & 0xFF));
    }
    for (int i = 0; i < kStages; ++i) {
        if (samplerDirty_[i]) {
            SetSamplerState(samplers_[i], stageStates_[i]);
            samplerDirty_[i] = false;
        }
        BindStageTexture(i, textures_[i] ? textures_[i]->Texture() : 0, samplers_[i]);
    }
    glActiveTexture(GL_TEXTURE0);
    stateDirty_ = false;
    gl_->SetStateOwner(this);
    appliedFormat_ = batchFormat_;
}

void Device::Flush()
{
    // Vertices without indices come from draws too short for one primitive. They are dropped, and
    // the pending mark is cleared only if it is this device's.
    if (batchIndices_.empty()) {
        batchVertices_.clear();
        batchVertexCount_ = 0;
        if (gl_->PendingDevice() == this)
            gl_->SetPendingDevice(nullptr);
        return;
    }
    gl_->MakeCurrent();
    // Cleared before ApplyState asks the surfaces for framebuffer and textures, so a flush of
    // pending draws from there cannot enter this batch a second time.
    gl_->SetPendingDevice(nullptr);
    ApplyState();
    if (program_) {
        // Bound again since ApplyState returns early, before its own bind, when nothing changed.
        // The attribute settings below are stored in whichever vertex array is bound.
        glBindVertexArray(vao_);
        VertexLayout layout;
        Layout(batchFormat_, layout);
        // Written before the attribute pointers are set, because each of them takes the array
        // buffer bound at that moment. The batch need not start at the front of the buffer, so its
        // byte position is added to every attribute offset.
        const size_t at = vertexStream_.Write(batchVertices_.data(), batchVertices_.size());
        auto offset = [at](int part) { return reinterpret_cast<const void*>(at + size_t(part)); };
        glEnableVertexAttribArray(kPositionAttribute);
        glVertexAttribPointer(kPositionAttribute, layout.positionSize, GL_FLOAT, GL_FALSE, layout.stride,
                              offset(layout.position));
        if (layout.diffuse >= 0) {
            glEnableVertexAttribArray(kDiffuseAttribute);
            // D3DCOLOR is 0xAARRGGBB, which lies in memory as B, G, R, A; GL_BGRA puts the
            // channels back in order, and GL_TRUE scales 0..255 to 0..1.
            glVertexAttribPointer(kDiffuseAttribute, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, layout.stride,
                                  offset(layout.diffuse));
        } else {
            glDisableVertexAttribArray(kDiffuseAttribute);
        }
        if (layout.specular >= 0) {
            glEnableVertexAttribArray(kSpecularAttribute);
            glVertexAttribPointer(kSpecularAttribute, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, layout.stride,
                                  offset(layout.specular));
        } else {
            glDisableVertexAttribArray(kSpecularAttribute);
        }
        for (int i = 0; i < kMaxTexCoords; ++i) {
            if (i < layout.texCoords) {
                glEnableVertexAttribArray(kTexCoordAttribute + i);
                glVertexAttribPointer(kTexCoordAttribute + i, 2, GL_FLOAT, GL_FALSE, layout.stride,
                                      offset(layout.texCoord + 8 * i));
            } else {
                glDisableVertexAttribArray(kTexCoordAttribute + i);
            }
        }
        const size_t indexAt = indexStream_.Write(batchIndices_.data(), batchIndices_.size() * sizeof(GLuint));
        glDrawElements(batchMode_, GLsizei(batchIndices_.size()), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(indexAt));
        target_->MarkDrawn();
    }
    // Emptied even when there was no program, or the same geometry would be tried again and grow.
    // The vectors keep their memory for the next batch.
    batchVertices_.clear();
    batchIndices_.clear();
    batchVertexCount_ = 0;
}

// ---- Begin, Vertex, End: a primitive given one vertex or index at a time ----------------------

HRESULT Device::Begin(D3DPRIMITIVETYPE type, DWORD vertexFormat, DWORD)
{
    const DebugCall call(DebugChannel::ddraw, "IDirect3DDevice3::Begin", type, vertexFormat);
    if (HRESULT hr = Usable(); FAILED(hr))
        return call.Result(hr);
    if (immediate_)
        return call.Failed(D3DERR_INBEGIN);
    VertexLayout layout;
    if (!Layout(vertexFormat, layout))
        return call.Failed(D3DERR_INVALIDVERTEXFORMAT);
    // The type is not tested here; Append rejects a bad one at End, along with a draw outside a
    // scene.
    immediate_ = true;
    immediateType_ = type;
    immediateFormat_ = vertexFormat;
    immediateVertices_ = nullptr;
    immediateData_.clear();
    immediateIndices_.clear();
    return D3D_OK;
}

HRESULT Device::BeginIndexed(D3DPRIMITIVETYPE type, DWORD vertexFormat, LPVOID vertices, DWORD vertexCount, DWORD flags)
{
    const DebugCall call(DebugChannel::ddraw, "IDirect3DDevice3::BeginIndexed", type, vertexFormat, vertices,
                         vertexCount, flags);
    if (!vertices)
        return call.Failed(DDERR_INVALIDPARAMS);
    // Begin runs first because it nulls immediateVertices_, so a pointer set earlier would be
    // lost. It also makes the device, nesting and format checks.
    const HRESULT hr = Begin(type, vertexFormat, flags);
    if (SUCCEEDED(hr)) {
        immediateVertices_ = static_cast<const unsigned char*>(vertices);
        immediateVertexCount_ = vertexCount;
    }
    return call.Result(hr);
}

HRESULT Device::Vertex(LPVOID vertex)
{
    const DebugCall call(DebugChannel::ddraw, "IDirect3DDevice3::Vertex", vertex);
    if (HRESULT hr = Usable(); FAILED(hr))
        return call.Result(hr);
    if (!immediate_ || immediateVertices_)
        return call.Failed(D3DERR_NOTINBEGIN);
    if (!vertex)
        return call.Failed(DDERR_INVALIDPARAMS);
    VertexLayout layout;
    Layout(immediateFormat_, layout);
    const auto* bytes = static_cast<const unsigned char*>(vertex);
    immediateData_.insert(immediateData_.end(), bytes, bytes + layout.stride);
    return D3D_OK;
}

HRESULT Device::Index(WORD index)
{
    const DebugCall call(DebugChannel::ddraw, "IDirect3DDevice3::Index", index);
    if (HRESULT hr = Usable(); FAILED(hr))
        return call.Result(hr);
    if (!immediate_ || !immediateVertices_)
        return call.Failed(D3DERR_NOTINBEGIN);
    // Not compared with the vertex count until Append sees it at End, so one bad index fails the
    // whole primitive there.
    immediateIndices_.push_back(index);
    return D3D_OK;
}

HRESULT Device::End(DWORD)
{
    const DebugCall call(DebugChannel::ddraw, "IDirect3DDevice3::End");
    if (HRESULT hr = Usable(); FAILED(hr))
        return call.Result(hr);
    if (!immediate_)
        return call.Failed(D3DERR_NOTINBEGIN);
    // Cleared before the draw, so a primitive that Append rejects is still closed and a new Begin
    // can follow.
    immediate_ = false;
    if (immediateVertices_)
        return Append(immediateType_, immediateFormat_, immediateVertices_, immediateVertexCount_,
                      immediateIndices_.data(), DWORD(immediateIndices_.size()));
    VertexLayout layout;
    Layout(immediateFormat_, layout);
    // Vertex appends whole strides, so the division is exact: 96 bytes at a stride of 32 are 3
    // vertices.
    return Append(immediateType_, immediateFormat_, immediateData_.data(), DWORD(immediateData_.size() / layout.stride),
                  nullptr, 0);
}

} // namespace ddraw
