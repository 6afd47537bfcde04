/*
 * Builds a glTF model of the ribbon in memory and writes it out as one binary file. writeRibbonGlb
 * first turns away ribbons without a rung or with coordinates the file cannot hold. modelOf then
 * packs positions, front normals, back normals, front indices and back indices one after another
 * into a single byte buffer; addAccessor records where each block lies, and the primitives refer
 * to the accessor numbers it returns. The whole file is serialised to a string before the first
 * byte goes to out, so a failure inside the library leaves out untouched.
 */
#include "io/ribbon_glb.h"

#include "io/mesh_coordinates.h"

#include <tiny_gltf.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <exception>
#include <limits>
#include <sstream>

namespace vx {

namespace {

// Copies the value's bytes as they lie in memory, so T must be trivially copyable and the machine
// little-endian, as glTF buffers are. The values passed here are all 4 bytes long, which keeps
// every block on the 4-byte boundary its components need.
template <typename T>
void append(std::vector<unsigned char>& bytes, const T& value) {
    const auto* raw = reinterpret_cast<const unsigned char*>(&value);
    bytes.insert(bytes.end(), raw, raw + sizeof value);
}

// Appends a view of `bytes` from `start` to its end, and an accessor of it.
int addAccessor(tinygltf::Model& model, std::size_t start, std::size_t end, int componentType, int type,
                std::size_t count, int target) {
    tinygltf::BufferView view;
    // Buffer 0 is named ahead of time: modelOf adds it only after the last block is packed.
    view.buffer = 0;
    view.byteOffset = start;
    view.byteLength = end - start;
    view.target = target;
    model.bufferViews.push_back(view);
    tinygltf::Accessor accessor;
    accessor.bufferView = static_cast<int>(model.bufferViews.size()) - 1;
    accessor.componentType = componentType;
    accessor.type = type;
    accessor.count = count;
    model.accessors.push_back(accessor);
    // The index is taken after the push, so it is that of the accessor just added.
    return static_cast<int>(model.accessors.size()) - 1;
}

tinygltf::Material materialOf(const char* name, ColorRef color) {
    tinygltf::Material material;
    material.name = name;
    material.pbrMetallicRoughness.baseColorFactor = {redOf(color) / 255.0, greenOf(color) / 255.0,
                                                     blueOf(color) / 255.0, 1.0};
    // glTF takes a missing metallic factor as 1, fully metal, so 0 has to be given for a matte
    // surface.
    material.pbrMetallicRoughness.metallicFactor = 0.0;
    material.pbrMetallicRoughness.roughnessFactor = 1.0;
    return material;
}

tinygltf::Model modelOf(const RibbonView& ribbon, const FaceColors& colors) {
    tinygltf::Model model;
    model.asset.version = "2.0";
    model.asset.generator = "Volutrix";
    std::vector<unsigned char> bytes;
    const std::size_t vertices = static_cast<std::size_t>(ribbon.count) * 2;

    // Positions: point i is vertex 2i, edge i is vertex 2i + 1.
    double low[3] = {std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
                     std::numeric_limits<double>::max()};
    double high[3] = {-low[0], -low[1], -low[2]};
    for (int i = 0; i < ribbon.count; ++i) {
        const Vec3* ends[2] = {&ribbon.samples[i].point, &ribbon.samples[i].edge};
        for (const Vec3* v : ends) {
            const float xyz[3] = {static_cast<float>(v->x), static_cast<float>(v->y), static_cast<float>(v->z)};
            for (int k = 0; k < 3; ++k) {
                append(bytes, xyz[k]);
                // Bounds come from the rounded floats, not the doubles, so that they enclose what
                // is stored: 0.1 becomes about 0.1000000015 as a float, which would lie above a
                // maximum of 0.1.
                low[k] = std::min(low[k], static_cast<double>(xyz[k]));
                high[k] = std::max(high[k], static_cast<double>(xyz[k]));
            }
        }
    }
    const int positions = addAccessor(model, 0, bytes.size(), TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3,
                                      vertices, TINYGLTF_TARGET_ARRAY_BUFFER);
    // glTF requires minimum and maximum on a position accessor; the normals can do without.
    model.accessors[positions].minValues = {low[0], low[1], low[2]};
    model.accessors[positions].maxValues = {high[0], high[1], high[2]};

    // Unit normals for each side.
    int normals[2] = {};
    for (int side = 0; side < 2; ++side) {
        const std::size_t start = bytes.size();
        const double sign = side == 0 ? 1.0 : -1.0;
        for (int i = 0; i < ribbon.count; ++i) {
            Vec3 n = ribbon.samples[i].binormal;
            const double len = length(n);
            // glTF normals must have unit length. A binormal of (0, 0, 2) gives (0, 0, 1) in front
            // and (0, 0, -1) behind; one of zero length has no direction and takes the z axis
            // instead of a division by zero.
            n = len > 0.0 ? (sign / len) * n : Vec3{0.0, 0.0, sign};
            // One index picks both position and normal in glTF, so each sample's normal is stored
            // twice, for vertex 2i and vertex 2i + 1.
            for (int twice = 0; twice < 2; ++twice) {
                append(bytes, static_cast<float>(n.x));
                append(bytes, static_cast<float>(n.y));
                append(bytes, static_cast<float>(n.z));
            }
        }
        normals[side] = addAccessor(model, start, bytes.size(), TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3,
                                    vertices, TINYGLTF_TARGET_ARRAY_BUFFER);
    }

    // Two triangles a rung, each side wound its own way.
    tinygltf::Mesh mesh;
    mesh.name = "ribbon";
    // The order matters: each primitive below uses its side number, 0 or 1, as the material index.
    model.materials = {materialOf("front", colors.front), materialOf("back", colors.back)};
    for (int side = 0; side < 2; ++side) {
        const std::size_t start = bytes.size();
        for (int j = 0; j + 1 < ribbon.count; ++j) {
            // Indices count from 0 here, unlike in OBJ. Rung 0 has the front triangles 0, 2, 3 and
            // 0, 3, 1, and the back ones 0, 1, 3 and 0, 3, 2; both sides split the quad along the
            // same diagonal.
            const auto p0 = static_cast<std::uint32_t>(2 * j);
            const std::uint32_t e0 = p0 + 1;
            const std::uint32_t p1 = p0 + 2;
            const std::uint32_t e1 = p0 + 3;
            const std::uint32_t front[6] = {p0, p1, e1, p0, e1, e0};
            const std::uint32_t back[6] = {p0, e0, e1, p0, e1, p1};
            for (const std::uint32_t index : side == 0 ? front : back) append(bytes, index);
        }
        // Six indices a rung: 3 samples make 2 rungs, so 48 bytes and a count of 12.
        const std::size_t count = (bytes.size() - start) / sizeof(std::uint32_t);
        tinygltf::Primitive primitive;
        primitive.attributes["POSITION"] = positions;
        primitive.attributes["NORMAL"] = normals[side];
        primitive.indices = addAccessor(model, start, bytes.size(), TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT,
                                        TINYGLTF_TYPE_SCALAR, count, TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
        primitive.material = side;
        primitive.mode = TINYGLTF_MODE_TRIANGLES;
        mesh.primitives.push_back(primitive);
    }
    model.meshes.push_back(mesh);

    tinygltf::Buffer buffer;
    // The bytes can be moved away only now, as the block offsets above were read from their size.
    buffer.data = std::move(bytes);
    model.buffers.push_back(std::move(buffer));
    tinygltf::Node node;
    node.mesh = 0;
    node.name = "ribbon";
    model.nodes.push_back(node);
    tinygltf::Scene scene;
    scene.nodes.push_back(0);
    model.scenes.push_back(scene);
    model.defaultScene = 0;
    return model;
}

}  // namespace

std::string glbCoordinateProblem(const RibbonView& ribbon) {
    for (int i = 0; i < ribbon.count; ++i) {
        const RibbonSample& s = ribbon.samples[i];
        const std::string sample = "sample " + std::to_string(i);
        // The binormal is checked as a double because only its unit direction is stored: a
        // component of 1e100 passes here but would be refused in a point.
        for (std::string problem : {coordinateProblem(s.point, sample + "'s point", CoordinateType::Float),
                                    coordinateProblem(s.edge, sample + "'s edge", CoordinateType::Float),
                                    coordinateProblem(s.binormal, sample + "'s binormal", CoordinateType::Double)}) {
            if (!problem.empty()) return problem;
        }
    }
    return {};
}

bool writeRibbonGlb(std::FILE* out, const RibbonView& ribbon, const FaceColors& colors, std::string& error) {
    if (ribbon.count < 2 || ribbon.samples == nullptr) {
        error = "the ribbon has no rungs";
        return false;
    }
    error = glbCoordinateProblem(ribbon);
    if (!error.empty()) return false;
    try {
        const tinygltf::Model model = modelOf(ribbon, colors);
        std::ostringstream stream;
        tinygltf::TinyGLTF gltf;
        // The last two arguments turn indented JSON off and the binary container on.
        if (!gltf.WriteGltfSceneToStream(&model, stream, false, true)) {
            error = "the glTF library could not write the model";
            return false;
        }
        const std::string bytes = stream.str();
        if (std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size() || std::fflush(out) != 0) {
            // Should errno hold no reason, the message falls back to a general input/output error.
            error = std::strerror(errno != 0 ? errno : EIO);
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        error = std::string("the glTF library failed: ") + e.what();
    } catch (...) {
        error = "the glTF library failed";
    }
    return false;
}

}  // namespace vx
