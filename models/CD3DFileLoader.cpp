/*
 * Parses a .X file held in memory through the DirectX file API and turns its objects into frames,
 * meshes and animation sets. Load registers the templates, walks the top-level objects and picks a
 * reader by type id; frames recurse into child frames, and the mesh reader passes material lists
 * and skin weights to helpers that fill the mesh being built. Frames and meshes are linked into
 * the tree only when complete. Animated frames are looked up by name while a set is being read, so
 * they must already be in the tree by then.
 */
#include "models/CD3DFileLoader.h"

#include "models/CAnimController.h"
#include "models/CD3DFrame.h"
#include "models/CD3DMesh.h"
#include "models/CXDataReader.h"

#include <framework/IDelegate.h>
#include <platform/rmxfguid.h>
#include <platform/rmxftmpl.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// The skinning templates that exporters of skinned models write.
const char kSkinTemplates[] = R"(xof 0303txt 0032
template XSkinMeshHeader {
 <3CF169CE-FF7C-44ab-93C0-F78F62D172E2>
 WORD nMaxSkinWeightsPerVertex;
 WORD nMaxSkinWeightsPerFace;
 WORD nBones;
}

template VertexDuplicationIndices {
 <B8D65549-D7C9-4995-89CF-53A9A8B031E3>
 DWORD nIndices;
 DWORD nOriginalVertices;
 array DWORD indices[nIndices];
}

template SkinWeights {
 <6F0D123B-BAD2-4167-A0D0-80224F25FABB>
 STRING transformNodeName;
 DWORD nWeights;
 array DWORD vertexIndices[nWeights];
 array float weights[nWeights];
 Matrix4x4 matrixOffset;
}

template Patch {
 <A3EB5D44-FC22-429D-9AFB-3221CB9719A6>
 DWORD nControlIndices;
 array DWORD controlIndices[nControlIndices];
}

template PatchMesh {
 <D02C95CC-EDBA-4305-9B5D-1820D7704BBF>
 DWORD nVertices;
 array Vector vertices[nVertices];
 DWORD nPatches;
 array Patch patches[nPatches];
 [ ... ]
}
)";

// The system's own templates: registered so that files carrying them parse.
const char kOwnTemplates[] = R"(xof 0303txt 0032
template XQLVRectangle {
 <5EBD4D84-B0CE-4218-A2A3-DBD7C0169133>
 Coords2d min;
 Coords2d max;
}

template XQLVRect {
 <666D763A-9EDE-4778-B088-D2514453DAC9>
 DWORD x1;
 DWORD y1;
 DWORD x2;
 DWORD y2;
}

template XQLVCube {
 <8D633D3C-F551-4D87-A9F4-3A452986C698>
 Vector min;
 Vector max;
}

template XQLVPlane {
 <64C5B859-7EB7-4217-8940-CBE6E4A42C02>
 float a;
 float b;
 float c;
 float d;
}

template XQLVFileName {
 <9955A6B7-1582-4735-848F-BC32BC171ADA>
 STRING fileName;
}

template XQLVFrameName {
 <E7736283-219B-4F02-A7CB-84B2925ED625>
 STRING frameName;
}

template XQLVShaderName {
 <5FFC894D-4B35-484F-B45B-D275FABF0A0C>
 STRING name;
}

template XQLVMaterial {
 <DF0A9B0B-3FE3-4C39-8074-89AB0B4568D2>
 ColorRGBA diffuseColor;
 ColorRGBA ambientColor;
 FLOAT power;
 ColorRGB specularColor;
 ColorRGB emissiveColor;
}

template XQLVExtendedMaterial {
 <30806D90-88AA-470a-9663-F38161F5ED8F>
 [ ... ]
}

template XQLVTextureMap {
 <EC499B13-BAD5-42c0-8FDE-E41CD38F358A>
 WORD mapType;
 WORD amount;
 STRING mapFileName;
}

template XQLVFileEffect {
 <DD3CB3C9-35D2-4C62-AE4E-4EBC2E1373F7>
 STRING name;
 DWORD priority;
 STRING effectFile;
 DWORD flags;
 STRING techniqueName;
}
)";

// These ids repeat the ones in the template text above. A parsed object reports the id of its
// template and the readers compare it with these constants, so an id changed in one place must be
// changed in the other.
constexpr GUID TID_XSkinMeshHeader = {0x3CF169CE, 0xFF7C, 0x44AB, {0x93, 0xC0, 0xF7, 0x8F, 0x62, 0xD1, 0x72, 0xE2}};
constexpr GUID TID_VertexDuplicationIndices = {0xB8D65549, 0xD7C9, 0x4995, {0x89, 0xCF, 0x53, 0xA9, 0xA8, 0xB0, 0x31, 0xE3}};
constexpr GUID TID_SkinWeights = {0x6F0D123B, 0xBAD2, 0x4167, {0xA0, 0xD0, 0x80, 0x22, 0x4F, 0x25, 0xFA, 0xBB}};
constexpr GUID TID_XQLVFrameName = {0xE7736283, 0x219B, 0x4F02, {0xA7, 0xCB, 0x84, 0xB2, 0x92, 0x5E, 0xD6, 0x25}};

// A mesh addresses its vertices with 16-bit indices.
constexpr std::uint32_t kMaxMeshVertices = 65536;
// More subsets than a mesh has room for indices are a damaged list.
constexpr std::uint32_t kMaxSubsets = 65536;

// Takes over a reference that the API has already counted and gives it back once. unique_ptr does
// not call its deleter on a null pointer, so no test is needed here.
struct ComRelease {
    void operator()(IUnknown* object) const { object->Release(); }
};
template <class T>
using ComPtr = std::unique_ptr<T, ComRelease>;

// The reference returned points at the id the API hands out for the object, so use it only while
// the object is held. On failure it points at a static, which lets callers compare the result
// without a separate error path.
const GUID& TypeOf(IDirectXFileData* object)
{
    static constexpr GUID kNone{};
    const GUID* type = nullptr;
    if (FAILED(object->GetType(&type)) || !type)
        return kNone;
    return *type;
}

// GetName takes the buffer size and writes the length back through the same argument, hence the
// local copy of size.
HRESULT NameOf(IDirectXFileObject* object, char* out, DWORD size)
{
    DWORD length = size;
    return object->GetName(out, &length);
}

// The null member name asks for the data of the whole object. The bytes belong to the object, so
// the caller has to keep it alive while it reads; on failure reader is left as it was.
bool DataOf(IDirectXFileData* object, CXDataReader& reader)
{
    DWORD size = 0;
    void* data = nullptr;
    if (FAILED(object->GetData(nullptr, &size, &data)))
        return false;
    reader = CXDataReader(data, size);
    return true;
}

// Names longer than the field are cut to fit it.
void CopyText(char* out, std::size_t size, const char* text)
{
    // The limit of size - 1 keeps room for the terminator, so size must be at least 1. With a
    // field of 80, a name of 100 characters keeps its first 79.
    std::size_t length = text ? strnlen(text, size - 1) : 0;
    std::memcpy(out, text, length);
    out[length] = '\0';
}

// The next child of object as a data object (null for a reference), or false at the end.
bool NextChild(IDirectXFileData* object, ComPtr<IDirectXFileObject>& child, ComPtr<IDirectXFileData>& data)
{
    IDirectXFileObject* raw = nullptr;
    // Cleared before the call, so that neither a reference child nor the end of the list can leave
    // the previous child's data behind for the caller.
    data.reset();
    if (FAILED(object->GetNextObject(&raw)) || !raw)
        return false;
    child.reset(raw);
    IDirectXFileData* asData = nullptr;
    // The query adds a reference of its own, so child and data each release one. Failure here is
    // no error: it is how a reference child is told from a data child.
    if (SUCCEEDED(raw->QueryInterface(IID_IDirectXFileData, reinterpret_cast<void**>(&asData))))
        data.reset(asData);
    return true;
}

// The data object a reference child names, or null.
ComPtr<IDirectXFileData> Resolved(IDirectXFileObject* child)
{
    IDirectXFileDataReference* ref = nullptr;
    if (FAILED(child->QueryInterface(IID_IDirectXFileDataReference, reinterpret_cast<void**>(&ref))))
        return nullptr;
    // Releases the reference object on both paths below; the resolved target carries its own count
    // and outlives it.
    ComPtr<IDirectXFileDataReference> hold(ref);
    IDirectXFileData* target = nullptr;
    if (FAILED(ref->Resolve(&target)))
        return nullptr;
    return ComPtr<IDirectXFileData>(target);
}

// Collects the keys of one animation across its children. An array that no child fills stays empty
// and reaches CAnimation with a count of 0.
struct KeyArrays {
    std::vector<CAnimVectorKey> scale;
    std::vector<CAnimQuatKey> rotation;
    std::vector<CAnimVectorKey> position;
};

// One AnimationKey's data: keyType, nKeys, nKeys {time, nValues, values}. A key type other than
// rotation (0), scale (1) or position (2), or a key whose value count does not fit its type,
// stores nothing.
void ReadKeys(CXDataReader reader, KeyArrays& keys)
{
    std::uint32_t keyType = 0, count = 0;
    if (!reader.Dword(keyType) || !reader.Dword(count) || keyType > 2)
        return;
    // A rotation is a quaternion of four floats, a scale or a position a vector of three.
    const std::uint32_t needed = keyType == 0 ? 4 : 3;
    // Keys are gathered here first and handed over only after the last one has been read, so data
    // that breaks off halfway leaves the caller's arrays untouched. The vectors grow with the data
    // actually read instead of being sized from count, which a damaged file could make huge.
    std::vector<float> values;
    std::vector<float> times;
    for (std::uint32_t k = 0; k < count; ++k) {
        std::uint32_t time = 0, n = 0;
        if (!reader.Dword(time) || !reader.Dword(n) || n != needed)
            return;
        // The time goes through a signed type first, so a stored 0xFFFFFFFF becomes -1 and not
        // about 4.29 billion.
        times.push_back(static_cast<float>(static_cast<std::int32_t>(time)));
        for (std::uint32_t v = 0; v < n; ++v) {
            float f = 0;
            if (!reader.Float(f))
                return;
            values.push_back(f);
        }
    }
    if (keyType == 0) {
        keys.rotation.resize(count);
        for (std::uint32_t k = 0; k < count; ++k) {
            // Four floats per key: key 2 starts at values[8]. Stored values of 1, 0, 0, 0 come out
            // as x, y, z = 0 and w = 1, the identity rotation.
            const float* v = &values[4 * k];
            keys.rotation[k] = {times[k], v[1], v[2], v[3], v[0]}; // stored w, x, y, z
        }
    } else {
        std::vector<CAnimVectorKey>& target = keyType == 1 ? keys.scale : keys.position;
        // A second child with the same key type replaces the keys of the first; they are not
        // joined.
        target.resize(count);
        for (std::uint32_t k = 0; k < count; ++k) {
            const float* v = &values[3 * k];
            target[k] = {times[k], v[0], v[1], v[2]};
        }
    }
}

} // namespace

// root must not be null, since frames and meshes are attached to it directly. With a null
// controller, animation sets are passed over.
HRESULT CD3DFileLoader::Load(const void* data, std::uint32_t size, CD3DFrame* root, CAnimController** controller)
{
    IDirectXFile* rawFile = nullptr;
    HRESULT hr = DirectXFileCreate(&rawFile);
    if (FAILED(hr))
        return hr;
    ComPtr<IDirectXFile> file(rawFile);
    // The standard templates go first because the other two sets use types they define, such as
    // Matrix4x4, Vector and ColorRGBA. The sizes leave out the terminating zero of the string
    // literals. All three must be registered before the enumeration object is created, which
    // parses the file against them.
    const std::pair<const char*, DWORD> templateSets[] = {
        {D3DRM_XTEMPLATES, D3DRM_XTEMPLATE_BYTES},
        {kSkinTemplates, sizeof(kSkinTemplates) - 1},
        {kOwnTemplates, sizeof(kOwnTemplates) - 1},
    };
    for (const auto& [text, bytes] : templateSets) {
        hr = file->RegisterTemplates(const_cast<char*>(text), bytes);
        if (FAILED(hr))
            return hr;
    }
    DXFILELOADMEMORY memory{const_cast<void*>(data), size};
    IDirectXFileEnumObject* rawEnum = nullptr;
    hr = file->CreateEnumObject(&memory, DXFILELOAD_FROMMEMORY, &rawEnum);
    if (FAILED(hr))
        return hr;
    ComPtr<IDirectXFileEnumObject> objects(rawEnum);

    // The sets of this file gather in a controller of their own, so that a file that fails partway
    // adds none of its animation to the caller's controller.
    CAnimController* fileSets = nullptr;
    HRESULT result = 0;
    for (;;) {
        IDirectXFileData* rawObject = nullptr;
        hr = objects->GetNextDataObject(&rawObject);
        if (FAILED(hr)) {
            // Running out of objects is the normal end. Any other failure drops the animation sets
            // read so far and becomes the return value, while frames and meshes already attached
            // stay under root.
            if (hr != DXFILEERR_NOMOREOBJECTS) {
                result = hr;
                delete fileSets;
                fileSets = nullptr;
            }
            break;
        }
        ComPtr<IDirectXFileData> object(rawObject);
        // The results of the readers below are not collected: an object that cannot be read is
        // passed over and the walk goes on to the next one.
        const GUID& type = TypeOf(object.get());
        if (type == TID_D3DRMFrame)
            LoadFrame(object.get(), root);
        else if (type == TID_D3DRMMesh)
            LoadMesh(object.get(), root);
        else if (type == TID_D3DRMAnimationSet && controller)
            LoadAnimationSet(object.get(), root, &fileSets);
    }
    objects.reset();
    file.reset();

    if (controller) {
        // An empty slot simply takes over the file's controller, with its track 0 setup and its
        // frame bindings, or stays null if the file had no usable set. A controller that is
        // already there gets a copy of each set instead, because the temporary one is deleted
        // afterwards.
        if (!*controller) {
            *controller = fileSets;
        } else if (fileSets) {
            for (std::uint32_t i = 0; i < fileSets->GetAnimationSetCount(); ++i)
                (*controller)->AddAnimationSet(new CAnimSet(*fileSets->GetAnimationSetByIndex(i)));
            delete fileSets;
        }
    }
    return result;
}

// Builds the frame with its whole subtree before linking it to parent. Until then the unique_ptr
// owns it, so an early return frees everything read beneath it.
HRESULT CD3DFileLoader::LoadFrame(IDirectXFileData* object, CD3DFrame* parent)
{
    char name[80];
    if (FAILED(NameOf(object, name, sizeof(name))))
        return E_FAIL;
    auto frame = std::make_unique<CD3DFrame>(name);
    ComPtr<IDirectXFileObject> child;
    ComPtr<IDirectXFileData> data;
    while (NextChild(object, child, data)) {
        // A child that is only a reference has no data object and adds nothing to the tree.
        if (!data)
            continue;
        const GUID& type = TypeOf(data.get());
        if (type == TID_D3DRMFrame) {
            LoadFrame(data.get(), frame.get());
        } else if (type == TID_D3DRMMesh) {
            LoadMesh(data.get(), frame.get());
        } else if (type == TID_D3DRMFrameTransformMatrix) {
            DWORD size = 0;
            void* matrix = nullptr;
            if (FAILED(data->GetData(nullptr, &size, &matrix)))
                return E_FAIL; // the frame and its subtree go with it
            // A matrix of another size is ignored, and the frame keeps the identity its
            // constructor set.
            if (size == sizeof(D3DMATRIX))
                std::memcpy(&frame->transform, matrix, sizeof(D3DMATRIX));
        }
    }
    // Linking at the head takes constant time but reverses the order: frames A, B, C in the file
    // are walked as C, B, A.
    frame->nextSibling = parent->firstChild;
    parent->firstChild = frame.release();
    return 0;
}

// Checks positions and faces completely before a mesh is made, then lets each child object add its
// part. Faces and normals that no child supplied are filled in after the loop, and only a finished
// mesh replaces the one that owner holds.
HRESULT CD3DFileLoader::LoadMesh(IDirectXFileData* object, CD3DFrame* owner)
{
    char name[80];
    CXDataReader reader(nullptr, 0);
    if (FAILED(NameOf(object, name, sizeof(name))) || !DataOf(object, reader))
        return E_FAIL;

    // nVertices, the positions, nFaces, then faces of {3, a, b, c}: a mesh whose data does not
    // hold that (faces of other than three indices, indices past its vertices, more vertices than
    // 16-bit indices reach) cannot be read.
    std::uint32_t vertexCount = 0, faceCount = 0;
    if (!reader.Dword(vertexCount) || vertexCount > kMaxMeshVertices)
        return E_FAIL;
    const BYTE* positionBytes = reader.Block(vertexCount, sizeof(D3DVECTOR));
    if (!positionBytes || !reader.Dword(faceCount))
        return E_FAIL;
    // Each face takes four 32-bit words, its index count and three indices. A null block ends the
    // load before a vector is sized from faceCount.
    const BYTE* faceBytes = reader.Block(faceCount, 4 * sizeof(std::uint32_t));
    if (!faceBytes)
        return E_FAIL;
    // The values are copied out of the byte blocks, not read through a cast pointer, so their
    // alignment in the file does not matter.
    std::vector<D3DVECTOR> positions(vertexCount);
    std::memcpy(positions.data(), positionBytes, positions.size() * sizeof(D3DVECTOR));
    std::vector<std::uint32_t> faces(std::size_t{faceCount} * 4);
    std::memcpy(faces.data(), faceBytes, faces.size() * sizeof(std::uint32_t));
    for (std::uint32_t f = 0; f < faceCount; ++f) {
        // Face f begins at word 4 * f: face 2 has its count in word 8 and its indices in words 9
        // to 11.
        const std::uint32_t* face = &faces[4 * f];
        if (face[0] != 3)
            return E_FAIL;
        for (int k = 1; k <= 3; ++k) {
            if ((face[k] & 0xFFFF) >= vertexCount)
                return E_FAIL;
        }
    }

    // From here on an early return destroys the mesh, whose destructor frees the geometry buffer
    // and the bones gathered so far.
    auto mesh = std::make_unique<CD3DMesh>(name);
    mesh->geometry = new CD3DMeshBuffer;
    mesh->geometry->Create(positions.data(), vertexCount, faceCount);
    // These record what the children supplied. The fallbacks have to wait until the loop ends, as
    // the children may come in any order.
    bool listRead = false;
    bool normalsRead = false;

    ComPtr<IDirectXFileObject> child;
    ComPtr<IDirectXFileData> data;
    while (NextChild(object, child, data)) {
        if (!data)
            continue;
        CXDataReader part(nullptr, 0);
        // A child whose data cannot be fetched fails the whole mesh, whatever its type.
        if (!DataOf(data.get(), part))
            return E_FAIL;
        const GUID& type = TypeOf(data.get());
        if (type == TID_XSkinMeshHeader) {
            // This flag makes Render skin the mesh before drawing and makes GetAnimationMatrix
            // return null for the frame that holds it.
            mesh->skinned = 1;
        } else if (type == TID_SkinWeights) {
            // The result is not checked: weights that cannot be read cost the mesh that one bone,
            // not the load.
            LoadSkinWeights(data.get(), mesh.get());
        } else if (type == TID_D3DRMMeshMaterialList) {
            std::uint32_t materialCount = 0, indexCount = 0;
            const BYTE* faceIndexBytes = nullptr;
            // The list holds the number of materials, the number of faces and one material index
            // per face. All of it is checked before the mesh is touched, so the arrays below are
            // sized only from accepted counts.
            if (!part.Dword(materialCount) || !part.Dword(indexCount) ||
                !(faceIndexBytes = part.Block(indexCount, sizeof(std::uint32_t))) || materialCount > kMaxSubsets)
                return E_FAIL;
            std::vector<std::uint32_t> faceMaterials(indexCount);
            std::memcpy(faceMaterials.data(), faceIndexBytes, faceMaterials.size() * sizeof(std::uint32_t));
            CD3DMeshBuffer& g = *mesh->geometry;
            // A second list takes the place of the first.
            g.indices.clear();
            // Has to start from zero, because the single-subset case below takes the running total
            // as the size of subset 0.
            g.indexCount = 0;
            mesh->subsetCount = materialCount;
            mesh->materials.assign(materialCount, CD3DMeshMaterial{});
            mesh->textures.assign(materialCount, CD3DMeshTexture{});
            if (materialCount == 0) {
                // No subsets: the faces are kept, but nothing is drawn.
                g.AddFaces(0, faces.data(), faceCount);
            } else if (materialCount == 1 || indexCount != faceCount) {
                // With one material, or with a face list that does not match the mesh's face
                // count, the per-face indices are not consulted and all faces go to subset 0.
                g.AddFaces(0, faces.data(), faceCount);
                mesh->materials[0].indexCount = g.indexCount;
            } else {
                // Faces grouped by material, each group in file order; faces naming no material
                // of the list are dropped. One pass per face, not per material and face.
                std::vector<std::uint32_t> groupStart(materialCount + 1, 0);
                // A counting sort. Counts go one slot higher than their material so that the next
                // loop can turn them into start offsets in place. For two materials and faces with
                // materials 1, 0, 1, 5, groupStart becomes 0, 1, 2; the 5 is not counted.
                for (std::uint32_t m : faceMaterials) {
                    if (m < materialCount)
                        ++groupStart[m + 1];
                }
                for (std::uint32_t m = 0; m < materialCount; ++m) {
                    // The count has to be read before the line below turns it into an offset. In
                    // the example the subsets get 3 and 6 indices, and groupStart ends as 0, 1, 3.
                    mesh->materials[m].indexCount = 3 * groupStart[m + 1];
                    groupStart[m + 1] += groupStart[m];
                }
                std::vector<std::uint32_t> order(groupStart[materialCount]);
                // Each start offset now serves as the write position of its group and moves on
                // with every face placed. In the example order becomes 1, 0, 2: face 1 for
                // material 0, then faces 0 and 2 for material 1. This matches the order in which
                // Render steps through the subsets.
                for (std::uint32_t f = 0; f < faceCount; ++f) {
                    if (faceMaterials[f] < materialCount)
                        order[groupStart[faceMaterials[f]]++] = f;
                }
                for (std::uint32_t f : order)
                    g.AddFaces(f, faces.data(), 1);
            }
            listRead = true;
            // Runs after materials and textures have been sized, since it writes into them by
            // subset number.
            LoadMaterialList(data.get(), mesh.get());
        } else if (type == TID_D3DRMMeshNormals) {
            std::uint32_t count = 0;
            const BYTE* normals = nullptr;
            // Normals are taken only when there is exactly one per vertex. A file with 24 normals
            // for 8 vertices fails the test, normalsRead stays false and they are computed after
            // the loop.
            if (part.Dword(count) && count == vertexCount && (normals = part.Block(count, sizeof(D3DVECTOR)))) {
                std::vector<D3DVECTOR> copy(count);
                std::memcpy(copy.data(), normals, copy.size() * sizeof(D3DVECTOR));
                mesh->geometry->SetNormals(copy.data());
                normalsRead = true;
            }
        } else if (type == TID_D3DRMMeshTextureCoords) {
            std::uint32_t count = 0;
            const BYTE* uv = nullptr;
            // Two floats per vertex. A count that differs from the vertex count is ignored without
            // failing the mesh.
            if (part.Dword(count) && count == vertexCount && (uv = part.Block(count, 2 * sizeof(float)))) {
                std::vector<float> copy(std::size_t{count} * 2);
                std::memcpy(copy.data(), uv, copy.size() * sizeof(float));
                mesh->geometry->SetTexCoords(copy.data());
            }
        } else if (type == TID_VertexDuplicationIndices) {
            std::uint32_t count = 0, original = 0;
            const BYTE* indices = nullptr;
            if (part.Dword(count) && part.Dword(original) && (indices = part.Block(count, sizeof(std::uint32_t)))) {
                mesh->originalVertexCount = original;
                for (std::uint32_t i = 0; i < count; ++i) {
                    std::uint32_t index = 0;
                    // Copied byte by byte because the block may not be aligned; the index is then
                    // kept in the mesh's 16-bit width.
                    std::memcpy(&index, indices + 4 * i, 4);
                    mesh->duplicationIndices.push_back(static_cast<std::uint16_t>(index & 0xFFFF));
                }
            }
        }
    }
    if (!listRead)
        mesh->geometry->AddFaces(0, faces.data(), faceCount);
    // Comes after the faces have been added, so that the index list is complete by then.
    if (!normalsRead)
        mesh->geometry->ComputeNormals();
    // Has to be the last change to the mesh: it takes the copy that Render draws from, and later
    // edits to geometry would not reach it.
    mesh->CopyGeometry();
    // A frame holds one mesh, so a later mesh in the same frame replaces the earlier one. If
    // reading fails before this point, the earlier one stays.
    delete owner->mesh;
    owner->mesh = mesh.release();
    return 0;
}

// Reads one bone's record. The reader moves forward with each call, so the calls must keep the
// order of the SkinWeights template: name, count, indices, weights, matrix.
HRESULT CD3DFileLoader::LoadSkinWeights(IDirectXFileData* object, CD3DMesh* mesh)
{
    CXDataReader reader(nullptr, 0);
    const char* boneName = nullptr;
    std::uint32_t count = 0;
    const BYTE* indices = nullptr;
    const BYTE* weights = nullptr;
    const BYTE* offset = nullptr;
    if (!DataOf(object, reader) || !reader.String(boneName) || !reader.Dword(count) ||
        !(indices = reader.Block(count, sizeof(std::uint32_t))) || !(weights = reader.Block(count, sizeof(float))) ||
        !(offset = reader.Block(1, sizeof(D3DMATRIX))))
        return E_FAIL;
    auto bone = std::make_unique<CD3DBone>(count);
    bone->boneName = boneName;
    std::memcpy(bone->vertexIndices.data(), indices, std::size_t{count} * sizeof(std::uint32_t));
    std::memcpy(bone->weights.data(), weights, std::size_t{count} * sizeof(float));
    std::memcpy(&bone->offsetMatrix, offset, sizeof(D3DMATRIX));
    // A name not seen before gets a null slot, for which the delete does nothing. Deleting an
    // earlier bone is possible here because BindBones, which stores addresses inside the bones,
    // has not yet run for this mesh.
    CD3DBone*& slot = mesh->bones[bone->boneName];
    delete slot; // a later bone of the same name takes the place of the earlier one
    slot = bone.release();
    return 0;
}

HRESULT CD3DFileLoader::LoadMaterialList(IDirectXFileData* object, CD3DMesh* mesh)
{
    std::uint32_t subset = 0;
    ComPtr<IDirectXFileObject> child;
    ComPtr<IDirectXFileData> data;
    while (NextChild(object, child, data)) {
        // A material may stand in the list itself or be a reference to one defined elsewhere in
        // the file; both are handled alike from here on.
        ComPtr<IDirectXFileData> material = data ? std::move(data) : Resolved(child.get());
        if (!material || TypeOf(material.get()) != TID_D3DRMMaterial)
            continue;
        // Materials beyond the list's count have no subset to fill.
        if (subset < mesh->subsetCount)
            LoadMaterial(material.get(), mesh, subset);
        // Counts every material, even one that could not be read, so the following ones keep their
        // places: if the second of three fails, the third still fills subset 2. Children that are
        // not materials take no number.
        ++subset;
    }
    return 0;
}

HRESULT CD3DFileLoader::LoadMaterial(IDirectXFileData* object, CD3DMesh* mesh, std::uint32_t subset)
{
    CXDataReader reader(nullptr, 0);
    // The eleven floats are four of face color, the power, three of specular and three of emissive
    // color.
    float values[11];
    const BYTE* bytes = nullptr;
    if (!DataOf(object, reader) || !(bytes = reader.Block(11, sizeof(float))))
        return E_FAIL;
    std::memcpy(values, bytes, sizeof(values));
    D3DMATERIAL material{};
    material.dwSize = sizeof(D3DMATERIAL);
    material.diffuse = {values[0], values[1], values[2], values[3]};
    // The file's material has no ambient color, so the diffuse one is used for both.
    material.ambient = material.diffuse;
    material.power = values[4];
    material.specular = {values[5], values[6], values[7], 0};
    material.emissive = {values[8], values[9], values[10], 0};

    ComPtr<IDirectXFileObject> child;
    ComPtr<IDirectXFileData> first;
    // Only the first child is looked at; a texture name further down the list is not found.
    if (NextChild(object, child, first) && first && TypeOf(first.get()) == TID_D3DRMTextureFilename) {
        CXDataReader text(nullptr, 0);
        const char* fileName = nullptr;
        if (!DataOf(first.get(), text) || !text.String(fileName))
            return 0;
        if (delegate) {
            IDirect3DTexture2* texture = delegate->LoadTexture(fileName, fileName);
            if (!texture)
                return E_FAIL;
            mesh->textures[subset].Set(fileName, texture);
        }
    }
    // Reached only when the texture step did not return early, so the subset's color values and
    // name are set together at the end.
    CD3DMeshMaterial& slot = mesh->materials[subset];
    slot.material = material;
    char name[128] = "";
    NameOf(object, name, sizeof(name));
    CopyText(slot.materialName, sizeof(slot.materialName), name);
    return 0;
}

// Turns each child animation into a CAnimation for one named frame, groups them into a set and
// binds the frames found under root. The set's controller is made on first use, so a set without
// usable animations leaves the slot null.
HRESULT CD3DFileLoader::LoadAnimationSet(IDirectXFileData* object, CD3DFrame* root, CAnimController** controller)
{
    char setName[80];
    if (FAILED(NameOf(object, setName, sizeof(setName))))
        return E_FAIL;
    // A set, so that a frame moved by several animations is bound just once below.
    std::set<std::string> animatedFrames;
    std::vector<CAnimation*> animations;
    ComPtr<IDirectXFileObject> child;
    ComPtr<IDirectXFileData> animation;
    while (NextChild(object, child, animation)) {
        if (!animation)
            continue;
        KeyArrays keys;
        std::string frameName;
        bool named = false;
        std::string referenced; // the first frame reference among the key children
        ComPtr<IDirectXFileObject> part;
        ComPtr<IDirectXFileData> partData;
        // The first three children are taken as key data and the fourth as the place of the frame
        // name. The count is tested before NextChild is called, so the loop does not consume that
        // fourth child.
        int taken = 0;
        for (; taken < 3 && NextChild(animation.get(), part, partData); ++taken) {
            if (partData) {
                CXDataReader reader(nullptr, 0);
                if (DataOf(partData.get(), reader))
                    ReadKeys(reader, keys);
            } else if (referenced.empty()) {
                if (ComPtr<IDirectXFileData> target = Resolved(part.get())) {
                    char name[80];
                    if (SUCCEEDED(NameOf(target.get(), name, sizeof(name))))
                        referenced = name;
                }
            }
        }
        // The fourth child names the frame either by a reference to it or by an XQLVFrameName
        // string. An animation with fewer than four children, such as a reference, a rotation and
        // a position, gets its name from the reference remembered above.
        if (taken == 3 && NextChild(animation.get(), part, partData)) {
            if (!partData) {
                if (ComPtr<IDirectXFileData> target = Resolved(part.get())) {
                    char name[80];
                    if (SUCCEEDED(NameOf(target.get(), name, sizeof(name)))) {
                        frameName = name;
                        named = true;
                    }
                }
            } else if (TypeOf(partData.get()) == TID_XQLVFrameName) {
                CXDataReader reader(nullptr, 0);
                const char* text = nullptr;
                if (DataOf(partData.get(), reader) && reader.String(text)) {
                    char name[80];
                    CopyText(name, sizeof(name), text);
                    frameName = name;
                    named = true;
                }
            }
        }
        // No frame-name child where it belongs (the reference came first, or there is none):
        // the frame that a reference among the key children names is the animated one.
        if (!named && !referenced.empty()) {
            frameName = referenced;
            named = true;
        }
        // Keys without a frame to move are dropped.
        if (!named)
            continue;
        animatedFrames.insert(frameName);
        animations.push_back(new CAnimation(frameName, keys.scale.data(), static_cast<std::uint32_t>(keys.scale.size()),
                                            keys.rotation.data(), static_cast<std::uint32_t>(keys.rotation.size()),
                                            keys.position.data(),
                                            static_cast<std::uint32_t>(keys.position.size())));
    }
    if (animations.empty())
        return 0;
    auto* set = new CAnimSet(setName, animations.data(), static_cast<std::uint32_t>(animations.size()));
    bool created = !*controller;
    if (created)
        *controller = new CAnimController;
    (*controller)->AddAnimationSet(set);
    // Only a new controller gets a playing track: its first set starts on track 0 at full weight.
    // Later sets are added without touching the tracks.
    if (created) {
        (*controller)->SetTrackEnable(0, 1);
        (*controller)->SetTrackWeight(0, 1.0f);
        (*controller)->SetTrackAnimationSet(0, set);
    }
    // The lookup runs against the tree as it is now, so frames that come later in the file are not
    // bound. A frame with a skinned mesh yields null and is left out as well.
    for (const std::string& name : animatedFrames) {
        if (D3DMATRIX* matrix = root->GetAnimationMatrix(name.c_str()))
            (*controller)->BindFrame(name.c_str(), matrix, true);
    }
    return 0;
}
