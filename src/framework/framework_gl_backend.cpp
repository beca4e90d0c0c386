/*
 * Draws the framework's draw calls with OpenGL 3.3. A draw goes one of two ways: sprite quads that
 * can be merged are copied into heldSprites, to leave later as one draw, and other draws go out at
 * once, after the held ones. Sending binds the target, applies the states, picks a program, sets
 * uniforms and textures, streams vertices and indices, then draws. Impl keeps a copy of what GL
 * holds, so equal values are not sent twice; GL calls made around that copy must correct it or be
 * followed by forget_bindings. Clearing, copying, reading back and presenting first send what is
 * held, which keeps the drawing order.
 */
#include "framework/framework_gl_backend.h"

#include "core/exceptions.h"
#include "core/utils_checks.h"
#include "framework/framework_draw_combinations.h"
#include "framework/framework_effect.h"
#include "framework/framework_gl_programs.h"
#include "framework/framework_render_target.h"
#include "framework/framework_shader_layout.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace fna {

namespace {

// A name GL never gives: what the backend holds bound is not known.
constexpr GLuint unknown = std::numeric_limits<GLuint>::max();

// The most floats a uniform holds: an array of 16 vec4.
constexpr size_t mostUniformFloats = 64;

// An active uniform of a linked program, found by link and filled by set_uniforms. Its values are
// kept as floats whatever the GL type is: a bool is held as 0 or 1 and a matrix as 16 floats, so
// one comparison serves them all.
struct Uniform {
    std::string name;
    GLint location = -1;
    GLenum type = 0;
    bool vertexStage = false;  // a matrix of the vertex stage's effect
    GLint size = 1;            // elements of an array uniform
    // The values GL holds for it (a program keeps its uniforms while other
    // programs draw); empty until first set.
    std::vector<float> sent;
};

// A linked program with the uniform values GL keeps for it. The copies must follow what was really
// sent: flip and clipRows start at 0, which no draw asks for, so the first use sends them.
// kexFlipY, kexClipRows and the texture slots stay out of uniforms, since they do not come from an
// effect's parameters.
struct Program {
    GLuint id = 0;
    GLint flipLocation = -1;
    float flip = 0;             // the kexFlipY GL holds; 0 until set
    GLint clipRowsLocation = -1;                 // kexClipRows, of the held sprites' program only
    std::array<float, 2> clipRows{0.0f, 0.0f};  // what GL holds for it; 0, 0 until set
    uint32_t sampledUnits = 0;  // a bit per texture unit the program samples
    std::vector<Uniform> uniforms;
};

// How a surface format is handed to GL. For compressed formats, format and type are 0, because
// glCompressedTexImage2D takes neither; code must look at compressed before it uses them.
struct UploadFormat {
    GLint internalFormat;
    GLenum format;
    GLenum type;
    bool compressed;
};

// Throws for a format without a case, so callers reach GL only with a usable description. In the
// packed 16-bit cases GL_BGRA with a _REV type puts blue in the lowest bits and alpha in the
// highest. Alpha8 goes into the red channel, which upload then swizzles to alpha.
UploadFormat upload_format(SurfaceFormat format)
{
    switch (format) {
    case SurfaceFormat::Color: return {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, false};
    case SurfaceFormat::Alpha8: return {GL_R8, GL_RED, GL_UNSIGNED_BYTE, false};
    case SurfaceFormat::Bgr565: return {GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, false};
    case SurfaceFormat::Bgra5551: return {GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, false};
    case SurfaceFormat::Bgra4444: return {GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, false};
    case SurfaceFormat::Dxt1: return {GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, 0, 0, true};
    case SurfaceFormat::Dxt3: return {GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, 0, 0, true};
    case SurfaceFormat::Dxt5: return {GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 0, 0, true};
    default: break;
    }
    throw NotSupportedException("Textures of surface format " + std::to_string(static_cast<int32_t>(format)) +
                                " cannot be drawn by the OpenGL backend.");
}

GLenum blend_factor(Blend blend)
{
    switch (blend) {
    case Blend::One: return GL_ONE;
    case Blend::Zero: return GL_ZERO;
    case Blend::SourceColor: return GL_SRC_COLOR;
    case Blend::InverseSourceColor: return GL_ONE_MINUS_SRC_COLOR;
    case Blend::SourceAlpha: return GL_SRC_ALPHA;
    case Blend::InverseSourceAlpha: return GL_ONE_MINUS_SRC_ALPHA;
    case Blend::DestinationColor: return GL_DST_COLOR;
    case Blend::InverseDestinationColor: return GL_ONE_MINUS_DST_COLOR;
    case Blend::DestinationAlpha: return GL_DST_ALPHA;
    case Blend::InverseDestinationAlpha: return GL_ONE_MINUS_DST_ALPHA;
    case Blend::BlendFactor: return GL_CONSTANT_COLOR;
    case Blend::InverseBlendFactor: return GL_ONE_MINUS_CONSTANT_COLOR;
    case Blend::SourceAlphaSaturation: return GL_SRC_ALPHA_SATURATE;
    }
    // A value without a case blends as One.
    return GL_ONE;
}

GLenum blend_equation(BlendFunction function)
{
    switch (function) {
    case BlendFunction::Add: return GL_FUNC_ADD;
    case BlendFunction::Subtract: return GL_FUNC_SUBTRACT;
    case BlendFunction::ReverseSubtract: return GL_FUNC_REVERSE_SUBTRACT;
    case BlendFunction::Max: return GL_MAX;
    case BlendFunction::Min: return GL_MIN;
    }
    return GL_FUNC_ADD;
}

GLenum compare_function(CompareFunction function)
{
    switch (function) {
    case CompareFunction::Always: return GL_ALWAYS;
    case CompareFunction::Never: return GL_NEVER;
    case CompareFunction::Less: return GL_LESS;
    case CompareFunction::LessEqual: return GL_LEQUAL;
    case CompareFunction::Equal: return GL_EQUAL;
    case CompareFunction::GreaterEqual: return GL_GEQUAL;
    case CompareFunction::Greater: return GL_GREATER;
    case CompareFunction::NotEqual: return GL_NOTEQUAL;
    }
    // A value without a case compares as Always, so the depth test then rejects nothing.
    return GL_ALWAYS;
}

GLenum address_mode(TextureAddressMode mode)
{
    switch (mode) {
    case TextureAddressMode::Wrap: return GL_REPEAT;
    case TextureAddressMode::Clamp: return GL_CLAMP_TO_EDGE;
    case TextureAddressMode::Mirror: return GL_MIRRORED_REPEAT;
    }
    return GL_REPEAT;
}

// Minification (with its mip filter) and magnification filters.
std::pair<GLenum, GLenum> filters(TextureFilter filter)
{
    // Anisotropic shares the Linear case, so no anisotropy is set on the sampler. The long names
    // give minification, magnification and mip filter in turn: MinLinearMagPointMipPoint becomes
    // GL_LINEAR_MIPMAP_NEAREST and GL_NEAREST.
    switch (filter) {
    case TextureFilter::Linear:
    case TextureFilter::Anisotropic: return {GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR};
    case TextureFilter::Point: return {GL_NEAREST_MIPMAP_NEAREST, GL_NEAREST};
    case TextureFilter::LinearMipPoint: return {GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR};
    case TextureFilter::PointMipLinear: return {GL_NEAREST_MIPMAP_LINEAR, GL_NEAREST};
    case TextureFilter::MinLinearMagPointMipLinear: return {GL_LINEAR_MIPMAP_LINEAR, GL_NEAREST};
    case TextureFilter::MinLinearMagPointMipPoint: return {GL_LINEAR_MIPMAP_NEAREST, GL_NEAREST};
    case TextureFilter::MinPointMagLinearMipLinear: return {GL_NEAREST_MIPMAP_LINEAR, GL_LINEAR};
    case TextureFilter::MinPointMagLinearMipPoint: return {GL_NEAREST_MIPMAP_NEAREST, GL_LINEAR};
    }
    return {GL_LINEAR, GL_LINEAR};
}

GLenum primitive_mode(PrimitiveType type)
{
    switch (type) {
    case PrimitiveType::TriangleList: return GL_TRIANGLES;
    case PrimitiveType::TriangleStrip: return GL_TRIANGLE_STRIP;
    case PrimitiveType::LineList: return GL_LINES;
    case PrimitiveType::LineStrip: return GL_LINE_STRIP;
    }
    return GL_TRIANGLES;
}

// Uniforms with these names take their value from the vertex effect, the others from the pixel
// effect (uniform_values). MatrixTransform is not among them, because it comes from the shader's
// spriteTransform.
bool is_vertex_matrix(std::string_view name)
{
    return name == "WorldViewProj" || name == "World" || name == "ViewProj" || name == "View" || name == "Projection";
}

// Returns a shader the caller must delete. On failure the shader is deleted here and the driver's
// log, cut to 2047 characters, goes into the exception.
GLuint compile(GLenum stage, const std::string& source)
{
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        glDeleteShader(shader);
        throw Exception(std::string("A shader of the OpenGL backend does not compile: ") + log);
    }
    return shader;
}

// Links both stages, then asks GL which uniforms the program really uses: the linker drops unused
// ones, so a parameter the shader ignores costs nothing later. The new program is left current,
// which changes GL behind currentProgram; program_for records that, and the constructor ends by
// forgetting the bindings.
Program link(const std::string& vertexSource, const std::string& pixelSource)
{
    const GLuint vertex = compile(GL_VERTEX_SHADER, vertexSource);
    const GLuint pixel = compile(GL_FRAGMENT_SHADER, pixelSource);
    Program program;
    program.id = glCreateProgram();
    glAttachShader(program.id, vertex);
    glAttachShader(program.id, pixel);
    glLinkProgram(program.id);
    // The shaders are still attached, so GL only marks them here and frees them when the program
    // is deleted.
    glDeleteShader(vertex);
    glDeleteShader(pixel);
    GLint ok = GL_FALSE;
    glGetProgramiv(program.id, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[2048] = {};
        glGetProgramInfoLog(program.id, sizeof log, nullptr, log);
        glDeleteProgram(program.id);
        throw Exception(std::string("A program of the OpenGL backend does not link: ") + log);
    }
    // glUniform1i below writes to the current program, so this one must be in use before its slots
    // are set.
    glUseProgram(program.id);
    // A program without the uniform gives -1, and GL ignores a glUniform call at location -1.
    program.flipLocation = glGetUniformLocation(program.id, "kexFlipY");
    program.clipRowsLocation = glGetUniformLocation(program.id, "kexClipRows");
    GLint count = 0;
    glGetProgramiv(program.id, GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; ++i) {
        char name[256] = {};
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(program.id, static_cast<GLuint>(i), sizeof name, nullptr, &size, &type, name);
        std::string uniformName = name;
        const GLint location = glGetUniformLocation(program.id, name);
        // An array reports its first element ("Angle[0]"); the parameter has the bare name.
        if (const size_t bracket = uniformName.find('['); bracket != std::string::npos) uniformName.resize(bracket);
        // A sampler named kexSlot3 reads texture unit 3. The unit is the last character, so slots
        // are single digits, and the bit added to sampledUnits is 1 << 3 = 8. A program keeps the
        // unit, so it is set once.
        if (uniformName.rfind("kexSlot", 0) == 0) {
            const int32_t unit = uniformName.back() - '0';
            glUniform1i(location, unit);
            program.sampledUnits |= 1u << unit;
        } else if (uniformName != "kexFlipY" && uniformName != "kexClipRows") {
            // The sent list starts empty, which differs from a value of one or more floats, so the
            // first set_uniforms sends it.
            program.uniforms.push_back({uniformName, location, type, is_vertex_matrix(uniformName), size, {}});
        }
    }
    return program;
}

// Null for no effect, a disposed one or one without a parameter of that name; callers then fall
// back to a neutral value. The pointer leads into the effect, so it is used at once and not kept.
const EffectParameter::Value* parameter_value(const Effect* effect, const std::string& name)
{
    if (effect == nullptr || effect->IsDisposed()) return nullptr;
    const EffectParameter* parameter = effect->Parameters()[name];
    return parameter != nullptr ? &parameter->value() : nullptr;
}

// Null also when the parameter holds another type, so such a value reads like an unset one instead
// of throwing.
template <class T>
const T* as(const EffectParameter::Value* value)
{
    return value != nullptr ? std::get_if<T>(value) : nullptr;
}

// An array uniform's values from an array parameter (element by element,
// the rest zero); unset or shorter arrays leave zeros. Returns the count of
// floats.
size_t array_uniform_values(const Uniform& uniform, const EffectParameter::Value* value, float* out)
{
    // At most 16 elements whatever their type, so a vec4 array can just fill the 64 floats of out.
    // send_uniform has to cut the count in the same way. A vec3 array of 4 elements given 2
    // vectors returns 12 floats: 6 copied, then 6 zeros.
    const size_t count = static_cast<size_t>(std::min<GLint>(uniform.size, mostUniformFloats / 4));
    switch (uniform.type) {
    case GL_FLOAT: {
        std::fill_n(out, count, 0.0f);
        if (const auto* values = as<std::vector<float>>(value)) std::copy_n(values->data(), std::min(values->size(), count), out);
        return count;
    }
    case GL_FLOAT_VEC3: {
        std::fill_n(out, count * 3, 0.0f);
        const auto* values = as<std::vector<Vector3>>(value);
        for (size_t i = 0; values != nullptr && i < std::min(values->size(), count); ++i) {
            out[i * 3] = (*values)[i].X;
            out[i * 3 + 1] = (*values)[i].Y;
            out[i * 3 + 2] = (*values)[i].Z;
        }
        return count * 3;
    }
    case GL_FLOAT_VEC4: {
        std::fill_n(out, count * 4, 0.0f);
        const auto* values = as<std::vector<Vector4>>(value);
        for (size_t i = 0; values != nullptr && i < std::min(values->size(), count); ++i) {
            out[i * 4] = (*values)[i].X;
            out[i * 4 + 1] = (*values)[i].Y;
            out[i * 4 + 2] = (*values)[i].Z;
            out[i * 4 + 3] = (*values)[i].W;
        }
        return count * 4;
    }
    // Other array types give no floats. The empty sent list then compares equal in set_uniforms,
    // and nothing goes to GL.
    default: return 0;
    }
}

// The values a uniform takes for the shader applied (a parameter never set
// reads its neutral value); returns the count of floats.
size_t uniform_values(const Uniform& uniform, const AppliedShader& shader, float* out)
{
    const Effect* source = uniform.vertexStage ? shader.vertexEffect : shader.pixelEffect;
    const EffectParameter::Value* value = parameter_value(source, uniform.name);
    if (uniform.size > 1) return array_uniform_values(uniform, value, out);
    switch (uniform.type) {
    case GL_FLOAT_MAT4: {
        Matrix matrix = Matrix::Identity();
        // The sprite batch's transform belongs to the applied shader and not to an effect, so this
        // name is tested before the parameter is looked at.
        if (uniform.name == "MatrixTransform")
            matrix = shader.spriteTransform;
        else if (const auto* m = as<Matrix>(value))
            matrix = *m;
        // Copies M11 and the 15 floats after it, so Matrix must keep its elements without gaps,
        // starting there. send_uniform passes them untransposed, and GL takes each four in turn as
        // a column.
        std::memcpy(out, &matrix.M11, 16 * sizeof(float));
        return 16;
    }
    case GL_FLOAT_VEC4: {
        const Vector4* v = as<Vector4>(value);
        const Vector4 vector = v != nullptr ? *v : Vector4{1, 1, 1, 1};
        out[0] = vector.X, out[1] = vector.Y, out[2] = vector.Z, out[3] = vector.W;
        return 4;
    }
    case GL_FLOAT_VEC3: {
        const Vector3* v = as<Vector3>(value);
        const Vector3 vector = v != nullptr ? *v : Vector3{1, 1, 1};
        out[0] = vector.X, out[1] = vector.Y, out[2] = vector.Z;
        return 3;
    }
    case GL_FLOAT_VEC2: {
        const Vector2* v = as<Vector2>(value);
        const Vector2 vector = v != nullptr ? *v : Vector2{1, 1};
        out[0] = vector.X, out[1] = vector.Y;
        return 2;
    }
    case GL_FLOAT: {
        const float* f = as<float>(value);
        out[0] = f != nullptr ? *f : uniform.name == "FadeAmount" ? 0.0f : 1.0f;
        return 1;
    }
    case GL_BOOL:
    case GL_INT: {
        // An int uniform reads a bool parameter too; a parameter of another type counts as false.
        const bool* b = as<bool>(value);
        out[0] = b != nullptr && *b ? 1.0f : 0.0f;
        return 1;
    }
    default: return 0;
    }
}

// Writes to the current program, so use must have run for the uniform's owner. The values have to
// be those uniform_values gave for the same uniform, because the element count is worked out again
// here.
void send_uniform(const Uniform& uniform, const float* values)
{
    const GLint count = uniform.size > 1 ? std::min<GLint>(uniform.size, mostUniformFloats / 4) : 1;
    switch (uniform.type) {
    case GL_FLOAT_MAT4: glUniformMatrix4fv(uniform.location, 1, GL_FALSE, values); break;
    case GL_FLOAT_VEC4: glUniform4fv(uniform.location, count, values); break;
    case GL_FLOAT_VEC3: glUniform3fv(uniform.location, count, values); break;
    case GL_FLOAT_VEC2: glUniform2fv(uniform.location, count, values); break;
    case GL_FLOAT: glUniform1fv(uniform.location, count, values); break;
    case GL_BOOL:
    case GL_INT: glUniform1i(uniform.location, values[0] != 0 ? 1 : 0); break;
    default: break;
    }
}

// A buffer the frames' vertices (or indices) are streamed into, one draw
// after another, each written where no draw has read yet (mapped without
// waiting for the draws before), and given new storage when full, so that
// GL never waits for a draw still reading what it held and no storage is
// made anew each frame.
// A vertex of a held run of sprites (gl_programs::held_sprites_vertex_source).
struct HeldVertex {
    // Comes first, so position, colour and coordinates sit at bytes 0, 12 and 16 in held and plain
    // vertices alike.
    VertexPositionColorTexture vertex;
    std::array<float, 2> unit;  // the texture's slot, the kind
    std::array<float, 3> look;
    std::array<float, 4> clip;
};
// 24 bytes of position, colour and coordinates, then 8, 12 and 16: the extra fields begin at bytes
// 24, 32 and 44.
static_assert(sizeof(HeldVertex) == 60);

// A pixel rectangle no clip reaches.
constexpr std::array<float, 4> unclipped{-1.0e7f, -1.0e7f, 1.0e7f, 1.0e7f};

// Whether a texture samples as opaque white whatever the coordinate and
// filter: none (the white texture is bound in its place), or a small one of
// white pixels only.
bool is_white(const std::shared_ptr<Texture>& texture)
{
    // A missing or disposed texture counts as white because bind_textures binds the white texture
    // in its place.
    if (!texture || texture->IsDisposed()) return true;
    const auto* texture2D = dynamic_cast<const Texture2D*>(texture.get());
    // At most 64 pixels, such as 8 by 8, are scanned, 256 bytes in all. The scan runs at each text
    // draw that might be held, so it has to stay short. A render target is left out, since GL
    // draws its pixels and the bytes kept here need not match them.
    if (texture2D == nullptr || dynamic_cast<const RenderTarget2D*>(texture2D) != nullptr ||
        texture2D->Format() != SurfaceFormat::Color || texture2D->level_width(0) * texture2D->level_height(0) > 64)
        return false;
    const std::span<const uint8_t> bytes = texture2D->level_bytes(0);
    return !bytes.empty() && std::all_of(bytes.begin(), bytes.end(), [](uint8_t byte) { return byte == 255; });
}

// The kind a draw takes in a held run of sprites, or none when it runs a
// program of its own: the sprite batch's quads drawn by its own shader, by
// the text program over a white pattern (each pixel the vertex colour times
// the text's coverage) or by the skew fill.
std::optional<gl_programs::HeldKind> held_kind(const DrawCall& call)
{
    const AppliedShader& shader = call.state->shader;
    // A vertex effect brings matrices of its own, while a held run carries one sprite transform.
    // Draws without indices are left out too, because hold_sprites joins draws by shifting their
    // indices.
    if (shader.vertexEffect != nullptr || shader.vertex != VertexProgram::sprite ||
        call.primitiveType != PrimitiveType::TriangleList || call.vertexKind != VertexKind::PositionColorTexture ||
        call.indices.empty())
        return std::nullopt;
    switch (shader.pixel) {
    case PixelProgram::spriteTexture:
        if (shader.pixelEffect != nullptr) return std::nullopt;
        return gl_programs::HeldKind::sprite;
    case PixelProgram::text:
        // A held draw records the texture of slot 0 only, so the pattern in slot 1 must be one
        // that changes nothing.
        if (!is_white(call.state->textures[1])) return std::nullopt;
        return gl_programs::HeldKind::text;
    case PixelProgram::skewFill: return gl_programs::HeldKind::skewFill;
    default: return std::nullopt;
    }
}

// A float parameter as its uniform reads it (1 when unset).
float float_parameter(const Effect* effect, const std::string& name)
{
    // Must agree with the GL_FLOAT case of uniform_values, or a skew fill would look different
    // held than drawn by its own program. The other default of FadeAmount does not matter here, as
    // held_look asks for Min, Max and Skew.
    const float* value = as<float>(parameter_value(effect, name));
    return value != nullptr ? *value : 1.0f;
}

// What a held vertex of that kind carries of the draw's effect: a skew
// fill's Min, Max and Skew.
std::array<float, 3> held_look(gl_programs::HeldKind kind, const AppliedShader& shader)
{
    // Carrying the parameters in the vertices lets fills with different values share one draw. The
    // names are static so that no string is built for each draw.
    static const std::string min = "Min", max = "Max", skew = "Skew";
    if (kind != gl_programs::HeldKind::skewFill) return {0.0f, 0.0f, 0.0f};
    return {float_parameter(shader.pixelEffect, min), float_parameter(shader.pixelEffect, max),
            float_parameter(shader.pixelEffect, skew)};
}

// The pixels a draw's scissor keeps, in the framework's rows.
std::array<float, 4> held_clip(const DeviceState& state)
{
    if (!state.rasterizerState->ScissorTestEnable()) return unclipped;
    const Rectangle& r = state.scissorRectangle;
    // Corners, not sizes: X 10 with width 100 gives 10 and 110. A negative size counts as 0, as it
    // does in apply_states.
    return {static_cast<float>(r.X), static_cast<float>(r.Y), static_cast<float>(r.X + std::max(0, r.Width)),
            static_cast<float>(r.Y + std::max(0, r.Height))};
}

// A GL buffer filled from front to back. Bytes from used onwards have not been handed to any draw
// since the storage was made; used only grows until renew sets it back to 0, and stream relies on
// that when it maps without waiting.
struct StreamedBuffer {
    GLenum target = GL_ARRAY_BUFFER;
    GLuint id = 0;
    size_t capacity = 0;
    size_t used = 0;
};

}  // namespace

// GL's objects together with a copy of its current state. The methods compare a wanted value with
// the copy, call GL on a difference and then store the value. State set elsewhere has to be
// matched here, or a later draw skips a call it needs.
struct GlBackend::Impl {
    // A program as the draws ask for it; its layout names its colour
    // parameter and palette slot.
    struct ProgramChoice {
        // The layout is compared by address and is null for a draw without a pixel effect. The
        // program pointer leads into programs, whose entries stay in place when the map grows.
        VertexProgram vertex;
        PixelProgram pixel;
        const ShaderLayout* layout;
        Program* program;
    };

    // The one vertex array, bound for the backend's whole life. It remembers the attribute layout
    // and which index buffer is bound.
    GLuint vertexArray = 0;
    StreamedBuffer vertices{GL_ARRAY_BUFFER};
    StreamedBuffer indices{GL_ELEMENT_ARRAY_BUFFER};
    GLuint whiteTexture = 0;
    bool s3tc = false;
    // Keyed by the text program_for builds, with one more entry for the held sprites. Entries
    // leave only with the backend, which keeps the pointers in choices and heldSpritesProgram
    // valid.
    std::unordered_map<std::string, Program> programs;
    std::vector<ProgramChoice> choices;
    std::unordered_map<uint64_t, GLuint> samplers;          // by sampler state serial
    std::unordered_map<GLuint, GLuint> depthBuffers;        // by framebuffer

    // What GL holds now, so that a draw changes only what differs.
    uint64_t blendSerial = 0;
    // In both serials 0 means not known, for instance after clear has opened the write masks.
    uint64_t depthSerial = 0;
    GLuint currentProgram = unknown;
    GLuint drawFramebuffer = unknown;
    GLuint activeUnit = unknown;
    // One entry for each unit: unknown forces the next bind, while 0 is GL's own name for nothing
    // bound.
    std::array<GLuint, textureSlotCount> boundTextures{};
    std::array<GLuint, textureSlotCount> boundSamplers{};
    std::array<GLint, 4> viewport{};
    std::array<float, 2> depthRange{};
    int32_t scissorTest = -1;  // 0 or 1; -1 unknown
    std::array<GLint, 4> scissor{};
    int32_t cullFace = -1;     // 0 none, 1 clockwise fronts, 2 counter-clockwise fronts; -1 unknown
    int32_t fillMode = -1;
    int32_t attributeKind = -1;  // the layout the attributes have (lay_out_attributes)
    GlCounters counters;
    DrawCombinations combinations;

    // Sprite-batch draws (held_kind) held back to go out as one draw: they
    // share the first one's blend and depth states, culling and fill,
    // target, viewport and transform, and up to four textures
    // (each with one sampler, at the content it had); each keeps its own
    // scissor, which the program applies.
    struct HeldSprites {
        bool held = false;
        DeviceState state;  // the first draw's, with the sprite batch's own shader
        // Sprites of one scissor only so far: with one texture, the sprite
        // batch's own program draws them.
        bool plain = true;
        // Slots 0 to textureCount - 1 are in use, and each held vertex names one of them.
        int32_t textureCount = 0;
        std::array<std::shared_ptr<Texture>, textureSlotCount> textures;  // none: the white texture
        std::array<std::shared_ptr<SamplerState>, textureSlotCount> samplers;
        // The content each texture had when it joined the run, 0 for the white texture.
        // held_unit_for turns away a draw whose texture has changed since.
        std::array<uint64_t, textureSlotCount> versions{};
        std::vector<HeldVertex> vertices;
        std::vector<uint32_t> indices;  // into vertices
    } heldSprites;
    Program* heldSpritesProgram = nullptr;

    Program& program_for(const AppliedShader& shader);
    Program& program_for(VertexProgram vertex, PixelProgram pixel, std::string_view colorParameter, int32_t paletteSlot);
    void warm_up_programs();
    // Forgets what GL holds bound: after calls made around the caches.
    void forget_bindings();
    // Records the combination of the draw about to go out with what GL
    // holds now; `units` give each sampled unit's texture and sampler.
    void meet_combination(const Program& program, const DeviceState& state,
                          const std::array<SampledUnit, textureSlotCount>& units);
    GLuint sampler_for(const SamplerState& state);
    void upload(const Texture& texture);
    void upload_area(const Texture2D& texture, const UploadFormat& format, const Rectangle& area);
    // Binds a texture to the active unit to fill it.
    void bind_for_upload(GLuint texture);
    void prepare_render_target(const RenderTarget2D& target);
    void bind_framebuffer(GLuint framebuffer);
    bool bind_target(const DeviceState& state);
    void apply_states(const DeviceState& state, bool flipped, int32_t backBufferHeight);
    void set_scissor_test(bool enabled);
    void use(Program& program, bool flipped);
    void set_uniforms(Program& program, const AppliedShader& shader);
    void bind_textures(const Program& program, const DeviceState& state);
    void bind_unit(int32_t unit, GLuint texture, const std::shared_ptr<SamplerState>& sampler);
    // The unit the draw's texture takes among the held ones, or -1 when
    // the draw cannot join them.
    int32_t held_unit_for(const DrawCall& call) const;
    void hold_sprites(const DrawCall& call, gl_programs::HeldKind kind, int32_t unit);
    // held: HeldVertex, whose vertex is of kind PositionColorTexture.
    void lay_out_attributes(VertexKind kind, bool held = false);
    // Appends the bytes to the buffer at a multiple of `align` bytes; returns where.
    size_t stream(StreamedBuffer& buffer, const void* data, size_t size, size_t align);
    void renew(StreamedBuffer& buffer, size_t capacity);
};

// Needs a current OpenGL context. The order matters: the buffers and the white texture come first,
// as the warm-up draws with them, then the streams' storage, and forget_bindings last, because the
// set-up calls GL without keeping Impl's copy true.
GlBackend::GlBackend(std::function<void()> swap, int32_t backBufferHeight)
    : _impl(std::make_unique<Impl>()), _swap(std::move(swap)), _backBufferHeight(backBufferHeight)
{
    // Epoxy gives ten times the major version plus the minor one, so 3.3 reads as 33, and 21 is
    // reported as 2.1.
    if (epoxy_gl_version() < 33) throw Exception("The OpenGL backend needs OpenGL 3.3; the context offers " +
                                                 std::to_string(epoxy_gl_version() / 10) + "." +
                                                 std::to_string(epoxy_gl_version() % 10) + ".");
    _impl->s3tc = epoxy_has_gl_extension("GL_EXT_texture_compression_s3tc");
    glGenVertexArrays(1, &_impl->vertexArray);
    glBindVertexArray(_impl->vertexArray);
    glGenBuffers(1, &_impl->vertices.id);
    glGenBuffers(1, &_impl->indices.id);
    // Both buffers stay bound from here on. Mapping, attribute pointers and draws go by these
    // bindings and do not bind again.
    glBindBuffer(GL_ARRAY_BUFFER, _impl->vertices.id);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _impl->indices.id);
    // Rows are packed without gaps. With GL's default alignment of 4, a row of 3 Alpha8 pixels
    // would be read as 4 bytes and each following row would slip further.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);

    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &_impl->whiteTexture);
    glBindTexture(GL_TEXTURE_2D, _impl->whiteTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // GL looks for mip levels up to 1000 by default. Without this limit the texture would be
    // incomplete under a mipmap filter and would sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    _impl->heldSpritesProgram = &_impl->programs
                                     .emplace("held sprites", link(gl_programs::held_sprites_vertex_source(),
                                                                   gl_programs::held_sprites_pixel_source(textureSlotCount)))
                                     .first->second;
    _impl->warm_up_programs();
    // A frame of the sample's stage streams some 60 KiB of vertices.
    _impl->renew(_impl->vertices, size_t{1} << 20);
    // Both storages are made after the warm-up, which gave the vertex buffer a small one of its
    // own: capacity has to match what GL has. 1 << 18 bytes hold 65536 indices.
    _impl->renew(_impl->indices, size_t{1} << 18);
    _impl->forget_bindings();
}

// The context must still be current. The textures and framebuffers of the framework's own objects
// are not deleted here; texture_released frees those one at a time.
GlBackend::~GlBackend()
{
    for (auto& [key, program] : _impl->programs) glDeleteProgram(program.id);
    for (auto& [serial, sampler] : _impl->samplers) glDeleteSamplers(1, &sampler);
    for (auto& [framebuffer, depth] : _impl->depthBuffers) glDeleteRenderbuffers(1, &depth);
    glDeleteTextures(1, &_impl->whiteTexture);
    glDeleteBuffers(1, &_impl->vertices.id);
    glDeleteBuffers(1, &_impl->indices.id);
    glDeleteVertexArrays(1, &_impl->vertexArray);
}

std::string GlBackend::renderer() const
{
    const auto* text = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return text != nullptr ? text : "unknown";
}

// The position of the sampler named Palette, which the pixel shader's source is built with: the
// second of two samplers gives 1. A layout without a palette gives 0.
int32_t palette_slot(const ShaderLayout& layout)
{
    const auto palette = std::find(layout.samplers.begin(), layout.samplers.end(), "Palette");
    return palette != layout.samplers.end() ? static_cast<int32_t>(palette - layout.samplers.begin()) : 0;
}

Program& GlBackend::Impl::program_for(const AppliedShader& shader)
{
    // Layouts are the known shaders' static descriptions: the choice of a
    // program is found again by their addresses, with no text built.
    const ShaderLayout* layout = shader.pixelEffect != nullptr ? shader.pixelEffect->layout() : nullptr;
    // A plain search is enough, as the list grows by one only for a new triple of vertex program,
    // pixel program and layout.
    for (const ProgramChoice& choice : choices)
        if (choice.vertex == shader.vertex && choice.pixel == shader.pixel && choice.layout == layout) return *choice.program;
    // Several layouts may lead to the same program. The text key holds only what the sources
    // depend on, so those layouts share the program and each gets its own entry in choices.
    Program& program = layout != nullptr
                           ? program_for(shader.vertex, shader.pixel, layout->colorParameter, palette_slot(*layout))
                           : program_for(shader.vertex, shader.pixel, {}, 0);
    choices.push_back({shader.vertex, shader.pixel, layout, &program});
    return program;
}

Program& GlBackend::Impl::program_for(VertexProgram vertex, PixelProgram pixel, std::string_view colorParameter,
                                            int32_t paletteSlot)
{
    // The key holds every input of the two sources, for example 0/3/Tint/1. A further input to
    // them must be added here too, or two different programs would be taken for one.
    std::string key = std::to_string(static_cast<int32_t>(vertex)) + "/" + std::to_string(static_cast<int32_t>(pixel)) +
                      "/" + std::string(colorParameter) + "/" + std::to_string(paletteSlot);
    auto found = programs.find(key);
    if (found != programs.end()) return found->second;
    Program& made = programs
                        .emplace(std::move(key), link(gl_programs::vertex_source(vertex),
                                                      gl_programs::pixel_source(pixel, colorParameter, paletteSlot)))
                        .first->second;
    currentProgram = made.id;  // linking made it current
    return made;
}

// Mesa's software rasteriser compiles a program's machine code at its first
// draw with each target format and sampler filter, on the drawing thread,
// unless its shader cache already holds it: 50 to 190 ms a combination when
// that cache is cold, which stalled for seconds the frame that first drew
// an effect (the first enemy down, the stage summary). Every program a
// known effect can run is linked here and drawn once into a one-pixel
// target and into the back buffer (cleared after), with the sprite batch's
// blending and with point and linear sampling, so that those frames find
// it compiled.
void GlBackend::Impl::warm_up_programs()
{
    GLuint target = 0;
    GLuint framebuffer = 0;
    glGenTextures(1, &target);
    glBindTexture(GL_TEXTURE_2D, target);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target, 0);
    glViewport(0, 0, 1, 1);
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // White in each slot, so that a complete texture is there whichever slots a program samples.
    for (int32_t slot = 0; slot < textureSlotCount; ++slot) {
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(slot));
        glBindTexture(GL_TEXTURE_2D, whiteTexture);
    }
    // Six floats a vertex: three of position, one that is skipped, and the texture coordinates at
    // byte 16. The colour is not read from here; its attribute is switched off and gives constant
    // white.
    constexpr float triangle[3][6] = {{-1, -1, 0, 1, 0, 0}, {3, -1, 0, 1, 2, 0}, {-1, 3, 0, 1, 0, 2}};
    glBufferData(GL_ARRAY_BUFFER, sizeof triangle, triangle, GL_STREAM_DRAW);
    const GLsizei stride = sizeof triangle[0];
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glDisableVertexAttribArray(1);
    glVertexAttrib4f(1, 1, 1, 1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(sizeof(float) * 4));

    // program_for also enters the programs in the map, so later draws find them linked. Layouts
    // that share a program list it more than once, which only repeats its trial draws.
    std::vector<const Program*> all{&program_for(VertexProgram::sprite, PixelProgram::spriteTexture, {}, 0), heldSpritesProgram};
    for (const ShaderLayout& layout : known_shader_layouts())
        for (const TechniqueLayout& technique : layout.techniques)
            for (const PassLayout& pass : technique.passes) {
                // A pixel-only effect runs after the sprite batch's vertex program.
                const VertexProgram vertex = pass.vertex == VertexProgram::keep ? VertexProgram::sprite : pass.vertex;
                all.push_back(&program_for(vertex, pass.pixel, layout.colorParameter, palette_slot(layout)));
            }
    // Each entry is drawn 4 times: 2 filters into 2 targets. The samplers made here stay in the
    // map for later draws.
    for (const TextureFilter filter : {TextureFilter::Linear, TextureFilter::Point}) {
        for (int32_t slot = 0; slot < textureSlotCount; ++slot)
            glBindSampler(static_cast<GLuint>(slot), sampler_for(filter == TextureFilter::Linear ? *SamplerState::LinearClamp()
                                                                                                 : *SamplerState::PointClamp()));
        for (const GLuint into : {framebuffer, GLuint{0}}) {
            glBindFramebuffer(GL_FRAMEBUFFER, into);
            for (const Program* program : all) {
                glUseProgram(program->id);
                glDrawArrays(GL_TRIANGLES, 0, 3);
            }
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // Waits for the driver to finish, so that the cost falls here and not in the first frame.
    glFinish();
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &target);
}

// Runs after apply_states and lay_out_attributes, because it reads the cullFace and attributeKind
// they set. Units the program does not sample keep their default, so leftovers in unused slots do
// not count as new combinations.
void GlBackend::Impl::meet_combination(const Program& program, const DeviceState& state,
                                       const std::array<SampledUnit, textureSlotCount>& units)
{
    DrawCombination combination = combination_of_states(state, cullFace);
    combination.program = program.id;
    combination.vertexLayout = attributeKind;
    for (int32_t unit = 0; unit < textureSlotCount; ++unit)
        if ((program.sampledUnits & (1u << unit)) != 0) combination.units[static_cast<size_t>(unit)] = units[static_cast<size_t>(unit)];
    combinations.meet(combination);
}

// Puts in values that stand for not known, so the next draw sends its states again. The uniform
// copies are dropped as well. Programs and samplers themselves stay; only the record of what is
// set goes.
void GlBackend::Impl::forget_bindings()
{
    blendSerial = 0;
    depthSerial = 0;
    currentProgram = unknown;
    drawFramebuffer = unknown;
    activeUnit = unknown;
    boundTextures.fill(unknown);
    boundSamplers.fill(unknown);
    viewport.fill(-1);
    depthRange.fill(-1);
    scissorTest = -1;
    cullFace = -1;
    fillMode = -1;
    attributeKind = -1;
    for (auto& [key, program] : programs) {
        program.flip = 0;
        program.clipRows = {0.0f, 0.0f};
        for (Uniform& uniform : program.uniforms) uniform.sent.clear();
    }
}

// One GL sampler for each state serial, made at first use. The state's settings are read only
// then; later calls with the same serial get the sampler as it was made.
GLuint GlBackend::Impl::sampler_for(const SamplerState& state)
{
    auto found = samplers.find(state.serial());
    if (found != samplers.end()) return found->second;
    GLuint sampler = 0;
    glGenSamplers(1, &sampler);
    const auto [minFilter, magFilter] = filters(state.Filter());
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(minFilter));
    glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(magFilter));
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, static_cast<GLint>(address_mode(state.AddressU())));
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, static_cast<GLint>(address_mode(state.AddressV())));
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_R, static_cast<GLint>(address_mode(state.AddressW())));
    samplers.emplace(state.serial(), sampler);
    return sampler;
}

// Brings GL's copy of a texture to its current content, in one of three ways: nothing when the
// versions agree, upload_area when a part changed, otherwise all levels anew. The version is
// stored last, so an exception on the way leaves the texture marked as out of date.
void GlBackend::Impl::upload(const Texture& texture)
{
    // Every bound texture of every draw comes here: one GL holds already
    // costs no cast (only 2D textures are ever uploaded).
    if (texture.backendHandle != 0 && texture.backendVersion == texture.content_version()) return;
    const auto* texture2D = dynamic_cast<const Texture2D*>(&texture);
    if (texture2D == nullptr) throw NotSupportedException("Only 2D textures can be drawn by the OpenGL backend.");
    const UploadFormat format = upload_format(texture.Format());
    if (format.compressed && !s3tc)
        throw NotSupportedException("Block-compressed textures need the GL_EXT_texture_compression_s3tc extension.");
    const Texture::ChangedArea changed = texture.take_changed_area();
    // A part can be sent only into storage that exists already. Compressed textures go whole,
    // since a changed area need not fall on their blocks of 4 by 4 pixels.
    if (texture.backendHandle != 0 && !changed.whole && !format.compressed) {
        upload_area(*texture2D, format, changed.area);
        return;
    }
    if (texture.backendHandle == 0) glGenTextures(1, &texture.backendHandle);
    bind_for_upload(texture.backendHandle);
    ++counters.textureUploads;
    for (int32_t level = 0; level < texture.LevelCount(); ++level) {
        const std::span<const uint8_t> bytes = texture2D->level_bytes(level);
        const GLsizei width = texture2D->level_width(level);
        const GLsizei height = texture2D->level_height(level);
        if (format.compressed)
            glCompressedTexImage2D(GL_TEXTURE_2D, level, static_cast<GLenum>(format.internalFormat), width, height, 0,
                                   static_cast<GLsizei>(bytes.size()), bytes.data());
        else
            glTexImage2D(GL_TEXTURE_2D, level, format.internalFormat, width, height, 0, format.format, format.type, bytes.data());
    }
    // Tells GL where the chain ends. Without it, a texture with fewer levels than a full chain
    // would be incomplete and would sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, texture.LevelCount() - 1);
    if (texture.Format() == SurfaceFormat::Alpha8) {
        // GL stores the value as red, but shaders are to read it as alpha: a byte of 128 samples
        // as 0, 0, 0, 0.502.
        const GLint swizzle[4] = {GL_ZERO, GL_ZERO, GL_ZERO, GL_RED};
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    }
    texture.backendVersion = texture.content_version();
}

void GlBackend::Impl::bind_for_upload(GLuint texture)
{
    glBindTexture(GL_TEXTURE_2D, texture);
    // The bind replaced what the active unit held, so the copy has to follow. While the active
    // unit is unknown its number is out of range, and there is no entry to correct.
    if (activeUnit < textureSlotCount) boundTextures[activeUnit] = texture;
}

// Sends a rectangle of level 0 into storage that must exist already. An empty area sends nothing
// but still marks the content as current.
void GlBackend::Impl::upload_area(const Texture2D& texture, const UploadFormat& format, const Rectangle& area)
{
    bind_for_upload(texture.backendHandle);
    if (area.Width > 0 && area.Height > 0) {
        const int32_t width = texture.level_width(0);
        const int64_t pixelBytes = surface_level_byte_count(texture.Format(), 1, 1);
        // The pointer starts at the area's first pixel inside the whole image, and the row length
        // makes GL step over the rest of each row. With width 64, an area at 3, 2 and 4 bytes a
        // pixel, the start is (2 * 64 + 3) * 4 = 524.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, width);
        glTexSubImage2D(GL_TEXTURE_2D, 0, area.X, area.Y, area.Width, area.Height, format.format, format.type,
                        texture.level_bytes(0).data() + (int64_t{area.Y} * width + area.X) * pixelBytes);
        // Other uploads pass rows exactly as wide as their level, which is what 0 means.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    }
    texture.backendVersion = texture.content_version();
}

// Makes the target's texture, framebuffer and depth buffer at first use; after that it only
// uploads new content. It can change the bound texture and framebuffer, so callers bind what they
// need afterwards.
void GlBackend::Impl::prepare_render_target(const RenderTarget2D& target)
{
    if (target.backendFramebuffer != 0) {
        upload(target);  // content set through SetData since
        return;
    }
    const UploadFormat format = upload_format(target.Format());
    if (format.compressed) throw NotSupportedException("A render target cannot be block-compressed.");
    glGenTextures(1, &target.backendHandle);
    bind_for_upload(target.backendHandle);
    for (int32_t level = 0; level < target.LevelCount(); ++level)
        glTexImage2D(GL_TEXTURE_2D, level, format.internalFormat, target.level_width(level), target.level_height(level), 0,
                     format.format, format.type, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, target.LevelCount() - 1);
    // The new storage counts as up to date, so the next upload returns at once and leaves alone
    // what has been drawn into it.
    target.backendVersion = target.content_version();
    target.take_changed_area();

    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    // Goes through the cached call so that drawFramebuffer stays true when the new framebuffer
    // takes over the binding.
    bind_framebuffer(framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.backendHandle, 0);
    if (target.DepthStencilFormat() != DepthFormat::None) {
        GLuint depth = 0;
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        const bool stencil = target.DepthStencilFormat() == DepthFormat::Depth24Stencil8;
        const GLenum depthFormat = stencil ? GL_DEPTH24_STENCIL8
                                   : target.DepthStencilFormat() == DepthFormat::Depth16 ? GL_DEPTH_COMPONENT16
                                                                                          : GL_DEPTH_COMPONENT24;
        glRenderbufferStorage(GL_RENDERBUFFER, depthFormat, target.Width(), target.Height());
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, stencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
                                  GL_RENDERBUFFER, depth);
        // Stored by framebuffer so that texture_released can find and delete it with the target.
        depthBuffers.emplace(framebuffer, depth);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        throw NotSupportedException("The OpenGL backend cannot draw into a render target of this format.");
    // Set last, so a non-zero framebuffer means a complete target to the test at the top.
    target.backendFramebuffer = framebuffer;
}

// GL_FRAMEBUFFER sets the draw and the read binding together, while drawFramebuffer follows the
// draw side only. copy and the read-back methods move the read side on its own, which leaves the
// copy true.
void GlBackend::Impl::bind_framebuffer(GLuint framebuffer)
{
    if (drawFramebuffer == framebuffer) return;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    drawFramebuffer = framebuffer;
}

// Returns whether the rows are stored top first, which the later steps take as flipped: a target
// is drawn with kexFlipY at -1, the window with 1.
bool GlBackend::Impl::bind_target(const DeviceState& state)
{
    if (!state.renderTarget) {
        bind_framebuffer(0);
        return false;
    }
    prepare_render_target(*state.renderTarget);
    bind_framebuffer(state.renderTarget->backendFramebuffer);
    return true;
}

void GlBackend::Impl::set_scissor_test(bool enabled)
{
    if (scissorTest == (enabled ? 1 : 0)) return;
    if (enabled)
        glEnable(GL_SCISSOR_TEST);
    else
        glDisable(GL_SCISSOR_TEST);
    scissorTest = enabled ? 1 : 0;
}

// Brings GL to the draw's states and sends only what differs. bind_target comes first, since
// flipped depends on the target. Blend and depth states are compared by serial, the rest by value.
void GlBackend::Impl::apply_states(const DeviceState& state, bool flipped, int32_t backBufferHeight)
{
    // The framework's rectangles count rows from the top; GL's from the
    // bottom, except in targets, whose rows we store top first.
    const auto gl_y = [&](int32_t y, int32_t height) { return flipped ? y : backBufferHeight - y - height; };
    // In a back buffer of 480 rows, a rectangle at row 10 with height 100 gets y = 480 - 10 - 100
    // = 370; in a target it keeps 10.
    const Viewport& v = state.viewport;
    const std::array<GLint, 4> wantedViewport{v.X, gl_y(v.Y, v.Height), v.Width, v.Height};
    if (wantedViewport != viewport) {
        glViewport(wantedViewport[0], wantedViewport[1], wantedViewport[2], wantedViewport[3]);
        viewport = wantedViewport;
    }
    if (depthRange != std::array<float, 2>{v.MinDepth, v.MaxDepth}) {
        glDepthRangef(v.MinDepth, v.MaxDepth);
        depthRange = {v.MinDepth, v.MaxDepth};
    }

    const RasterizerState& raster = *state.rasterizerState;
    set_scissor_test(raster.ScissorTestEnable());
    // With the test off the rectangle has no effect, so it is not sent, and scissor goes on naming
    // the one GL still has. GL refuses negative sizes, hence the lower limit of 0.
    if (raster.ScissorTestEnable()) {
        const Rectangle& r = state.scissorRectangle;
        const std::array<GLint, 4> wantedScissor{r.X, gl_y(r.Y, r.Height), std::max(0, r.Width), std::max(0, r.Height)};
        if (wantedScissor != scissor) {
            glScissor(wantedScissor[0], wantedScissor[1], wantedScissor[2], wantedScissor[3]);
            scissor = wantedScissor;
        }
    }
    // The framework's front faces wind clockwise; a flip mirrors the winding.
    const bool cullCounterClockwise = raster.CullMode() == CullMode::CullCounterClockwiseFace;
    // In the window, culling counter-clockwise faces makes clockwise ones the front (1). In a
    // target the picture is mirrored, so the same mode needs counter-clockwise fronts (2). Culling
    // clockwise faces swaps the two numbers.
    const int32_t wantedCull = raster.CullMode() == CullMode::None ? 0 : cullCounterClockwise != flipped ? 1 : 2;
    if (wantedCull != cullFace) {
        if (wantedCull == 0) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
            glCullFace(GL_BACK);
            glFrontFace(wantedCull == 1 ? GL_CW : GL_CCW);
        }
        cullFace = wantedCull;
    }
    const int32_t wantedFill = raster.FillMode() == FillMode::Solid ? 1 : 0;
    if (wantedFill != fillMode) {
        glPolygonMode(GL_FRONT_AND_BACK, wantedFill == 1 ? GL_FILL : GL_LINE);
        fillMode = wantedFill;
    }

    const BlendState& blend = *state.blendState;
    if (blend.serial() != blendSerial) {
        // Blending stays enabled for opaque states too: they work through their factors, One for
        // the source and Zero for the destination.
        glEnable(GL_BLEND);
        glBlendEquationSeparate(blend_equation(blend.ColorBlendFunction()), blend_equation(blend.AlphaBlendFunction()));
        glBlendFuncSeparate(blend_factor(blend.ColorSourceBlend()), blend_factor(blend.ColorDestinationBlend()),
                            blend_factor(blend.AlphaSourceBlend()), blend_factor(blend.AlphaDestinationBlend()));
        const Vector4 factor = blend.BlendFactor().ToVector4();
        glBlendColor(factor.X, factor.Y, factor.Z, factor.W);
        const auto channels = static_cast<int32_t>(blend.ColorWriteChannels());
        // Bits 1, 2, 4 and 8 are red, green, blue and alpha: a value of 7 writes the colour and
        // leaves alpha alone.
        glColorMask((channels & 1) != 0, (channels & 2) != 0, (channels & 4) != 0, (channels & 8) != 0);
        blendSerial = blend.serial();
    }
    const DepthStencilState& depth = *state.depthStencilState;
    if (depth.serial() != depthSerial) {
        // With the depth test off, GL writes no depth either, whatever the mask says.
        if (depth.DepthBufferEnable())
            glEnable(GL_DEPTH_TEST);
        else
            glDisable(GL_DEPTH_TEST);
        glDepthMask(depth.DepthBufferWriteEnable() ? GL_TRUE : GL_FALSE);
        glDepthFunc(compare_function(depth.DepthBufferFunction()));
        depthSerial = depth.serial();
    }
}

// The program is made current first, because glUniform1f writes to the current one. The flip is
// remembered for each program, so coming back to one last used with the same flip sends nothing.
void GlBackend::Impl::use(Program& program, bool flipped)
{
    if (currentProgram != program.id) {
        glUseProgram(program.id);
        currentProgram = program.id;
        ++counters.programChanges;
    }
    const float flip = flipped ? -1.0f : 1.0f;
    if (program.flip != flip) {
        glUniform1f(program.flipLocation, flip);
        program.flip = flip;
        ++counters.uniformSets;
    }
}

// The program must be current. The values are read again at each draw, since an effect's
// parameters may change between draws, but they go to GL only when they differ from those sent
// last.
void GlBackend::Impl::set_uniforms(Program& program, const AppliedShader& shader)
{
    float values[mostUniformFloats];
    for (Uniform& uniform : program.uniforms) {
        const size_t count = uniform_values(uniform, shader, values);
        // Compared bit for bit: a value that reads equal but differs (0 and
        // -0) is sent too.
        if (uniform.sent.size() == count && std::memcmp(uniform.sent.data(), values, count * sizeof(float)) == 0) continue;
        uniform.sent.assign(values, values + count);
        send_uniform(uniform, values);
        ++counters.uniformSets;
    }
}

void GlBackend::Impl::bind_textures(const Program& program, const DeviceState& state)
{
    // Uploads first: one binds its texture to the active unit.
    for (int32_t unit = 0; unit < textureSlotCount; ++unit) {
        const auto& texture = state.textures[static_cast<size_t>(unit)];
        if ((program.sampledUnits & (1u << unit)) != 0 && texture && !texture->IsDisposed()) upload(*texture);
    }
    for (int32_t unit = 0; unit < textureSlotCount; ++unit) {
        // A unit the program does not sample keeps what it holds; binding it would cost calls
        // without an effect.
        if ((program.sampledUnits & (1u << unit)) == 0) continue;
        const auto slot = static_cast<size_t>(unit);
        const auto& texture = state.textures[slot];
        // The handle is read after the uploads, as an upload may just have made it.
        bind_unit(unit, texture && !texture->IsDisposed() ? texture->backendHandle : whiteTexture, state.samplerStates[slot]);
    }
}

// glBindTexture acts on the active unit, so that is switched first, and only when a bind is
// needed. glBindSampler names its unit itself. Sampler 0 leaves the texture's own parameters in
// force.
void GlBackend::Impl::bind_unit(int32_t unit, GLuint texture, const std::shared_ptr<SamplerState>& sampler)
{
    const auto slot = static_cast<size_t>(unit);
    if (boundTextures[slot] != texture) {
        if (activeUnit != static_cast<GLuint>(unit)) {
            glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
            activeUnit = static_cast<GLuint>(unit);
        }
        glBindTexture(GL_TEXTURE_2D, texture);
        boundTextures[slot] = texture;
        ++counters.textureBinds;
    }
    const GLuint samplerId = sampler ? sampler_for(*sampler) : 0;
    if (boundSamplers[slot] != samplerId) {
        glBindSampler(static_cast<GLuint>(unit), samplerId);
        boundSamplers[slot] = samplerId;
    }
}

// Three answers: a slot already held, textureCount for a new slot that hold_sprites then fills, or
// -1 when the run must go out first. With nothing held the answer is 0, the first slot of a new
// run.
int32_t GlBackend::Impl::held_unit_for(const DrawCall& call) const
{
    const HeldSprites& held = heldSprites;
    const DeviceState& state = *call.state;
    if (!held.held) return 0;
    const RasterizerState& heldRaster = *held.state.rasterizerState;
    const RasterizerState& raster = *state.rasterizerState;
    // What GL takes once for a draw must be the same for the whole run. Blend and depth states are
    // compared by pointer, so equal settings in two objects end the run. Scissor settings are not
    // compared, as each vertex carries its own clip.
    if (held.state.blendState != state.blendState || held.state.depthStencilState != state.depthStencilState ||
        heldRaster.CullMode() != raster.CullMode() || heldRaster.FillMode() != raster.FillMode() ||
        held.state.renderTarget != state.renderTarget || held.state.viewport != state.viewport ||
        std::memcmp(&held.state.shader.spriteTransform, &state.shader.spriteTransform, sizeof(Matrix)) != 0)
        return -1;
    const std::shared_ptr<Texture>& texture = state.textures[0];
    const bool blank = !texture || texture->IsDisposed();
    int32_t found = -1;
    for (int32_t unit = 0; unit < held.textureCount; ++unit) {
        const auto u = static_cast<size_t>(unit);
        if (held.textures[u] != (blank ? nullptr : texture)) continue;
        // Draws without a texture share one slot whatever their sampler, since one white pixel
        // samples the same under each of them.
        if (blank) return unit;
        // GL holds one content of a texture: one stored since must wait.
        if (held.versions[u] != texture->content_version()) return -1;
        // One texture sampled two ways takes a unit for each.
        if (held.samplers[u] == state.samplerStates[0]) found = unit;
    }
    if (found >= 0) return found;
    // With all slots taken the run has to be sent before another texture can join.
    return held.textureCount < textureSlotCount ? held.textureCount : -1;
}

// Called when the draw can join what is held (or nothing is).
void GlBackend::Impl::hold_sprites(const DrawCall& call, gl_programs::HeldKind kind, int32_t unit)
{
    const DeviceState& state = *call.state;
    HeldSprites& held = heldSprites;
    const std::array<float, 4> clip = held_clip(state);
    if (!held.held) {
        held.held = true;
        // A copy, whose shared pointers keep the render target and the state objects alive until
        // the run goes out.
        held.state = state;
        // The run's program is chosen when it goes out; the effects are
        // read now, while they hold this draw's values.
        held.state.shader = AppliedShader{};
        held.state.shader.spriteTransform = state.shader.spriteTransform;
        held.plain = true;
        held.textureCount = 0;
        held.vertices.clear();
        held.indices.clear();
    }
    // Once false, this stays false for the run. While it is true, GL's scissor from the first draw
    // can clip the whole run; another clip, a text or a skew fill needs the held sprites' program.
    held.plain = held.plain && kind == gl_programs::HeldKind::sprite && clip == held_clip(held.state);
    // True only for a texture and sampler new to the run; otherwise the slot is filled already.
    if (unit == held.textureCount) {
        const std::shared_ptr<Texture>& texture = state.textures[0];
        const bool blank = !texture || texture->IsDisposed();
        // Uploaded now, while the held draws have set nothing of GL's yet.
        if (!blank) upload(*texture);
        const auto u = static_cast<size_t>(unit);
        held.textures[u] = blank ? nullptr : texture;
        held.samplers[u] = state.samplerStates[0];
        held.versions[u] = blank ? 0 : texture->content_version();
        ++held.textureCount;
    }
    const std::array<float, 2> unitAndKind{static_cast<float>(unit), static_cast<float>(kind)};
    const std::array<float, 3> look = held_look(kind, state.shader);
    // Each draw's indices count from its own first vertex, so they move up by the number of
    // vertices held before it. After two quads of 4 vertices, index 2 of the next quad becomes 10.
    const auto first = static_cast<uint32_t>(held.vertices.size());
    // The bytes can be read as this type because held_kind lets through only draws of kind
    // PositionColorTexture.
    const std::span<const VertexPositionColorTexture> vertices(
        reinterpret_cast<const VertexPositionColorTexture*>(call.vertices.data()), static_cast<size_t>(call.vertexCount));
    for (const VertexPositionColorTexture& vertex : vertices) held.vertices.push_back({vertex, unitAndKind, look, clip});
    for (const uint32_t index : call.indices) held.indices.push_back(first + index);
}

void GlBackend::Impl::lay_out_attributes(VertexKind kind, bool held)
{
    // One number for both kind and held: a kind numbered 2 gives 4 plain and 5 held. The pointers
    // refer to the buffer and not to its storage, so they stay good when renew replaces that.
    const int32_t layout = static_cast<int32_t>(kind) * 2 + (held ? 1 : 0);
    if (attributeKind == layout) return;
    attributeKind = layout;
    // At the start of the buffer: each draw names its first vertex.
    const GLsizei stride = held ? static_cast<GLsizei>(sizeof(HeldVertex)) : vertex_stride(kind);
    for (const auto& [location, size, offset] :
         {std::tuple{3u, 2, offsetof(HeldVertex, unit)}, std::tuple{4u, 3, offsetof(HeldVertex, look)},
          std::tuple{5u, 4, offsetof(HeldVertex, clip)}}) {
        // Only held vertices have the fields for locations 3 to 5. For others the attributes are
        // switched off and read as zeros, instead of taking bytes from the next vertex.
        if (held) {
            glEnableVertexAttribArray(location);
            glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
        } else {
            glDisableVertexAttribArray(location);
            glVertexAttrib4f(location, 0, 0, 0, 0);
        }
    }
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    const bool hasColor = kind != VertexKind::PositionTexture;
    const bool hasTexture = kind != VertexKind::PositionColor;
    if (hasColor) {
        glEnableVertexAttribArray(1);
        // Four bytes behind the three position floats; GL scales 0 to 255 to the range 0 to 1.
        glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<const void*>(12));
    } else {
        glDisableVertexAttribArray(1);
        glVertexAttrib4f(1, 1, 1, 1, 1);
    }
    if (hasTexture) {
        glEnableVertexAttribArray(2);
        // The coordinates follow the 4 bytes of colour, or the 12 of position when there is no
        // colour.
        const size_t offset = hasColor ? 16 : 12;
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
    } else {
        glDisableVertexAttribArray(2);
        glVertexAttrib2f(2, 0, 0);
    }
}

// Gives the same buffer name new storage. Draws already sent keep reading the old one until they
// finish, so nothing waits. The contents are gone, and writing starts again at 0.
void GlBackend::Impl::renew(StreamedBuffer& buffer, size_t capacity)
{
    buffer.capacity = capacity;
    buffer.used = 0;
    glBufferData(buffer.target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
}

size_t GlBackend::Impl::stream(StreamedBuffer& buffer, const void* data, size_t size, size_t align)
{
    // Rounds up to a multiple of align, by division because align need not be a power of two. With
    // used 100 and align 24 the offset is 120, which the caller divides by the stride to get
    // exactly vertex 5.
    size_t offset = (buffer.used + align - 1) / align * align;
    if (offset + size > buffer.capacity) {
        // The size stays the same unless a single piece is larger than the whole buffer; then it
        // grows to that piece.
        renew(buffer, std::max(buffer.capacity, size));
        offset = 0;
    }
    // GL does not check here whether earlier draws still read the buffer. That works only because
    // the range starts at or after used, where no earlier draw reads.
    void* into = glMapBufferRange(buffer.target, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(size),
                                  GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_RANGE_BIT | GL_MAP_UNSYNCHRONIZED_BIT);
    if (into != nullptr) {
        std::memcpy(into, data, size);
        glUnmapBuffer(buffer.target);
    } else {
        // When mapping fails, the same bytes are written this way, which may wait for earlier
        // draws.
        glBufferSubData(buffer.target, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(size), data);
    }
    buffer.used = offset + size;
    ++counters.bufferUploads;
    return offset;
}

// Clears the whole target, whatever the viewport and scissor are. glClear obeys the scissor test
// and the write masks, so both are opened first. Held sprites go out before it; drawn later, they
// would appear on top of the cleared picture.
void GlBackend::clear(const DeviceState& state, Vector4 color)
{
    draw_held_sprites();
    _impl->bind_target(state);
    _impl->set_scissor_test(false);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    _impl->blendSerial = 0;  // the masks above changed what the states set
    _impl->depthSerial = 0;
    glClearColor(color.X, color.Y, color.Z, color.W);
    glClearDepthf(1.0f);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

// Either holds the draw or sends it. A draw that cannot be held makes the held run go out first,
// so the picture follows the order of the calls.
void GlBackend::draw(const DrawCall& call)
{
    const DeviceState& state = *call.state;
    const AppliedShader& shader = state.shader;
    // Checked before anything is held or bound, so a refused draw leaves the held run and GL's
    // state as they were.
    for (const Effect* effect : {shader.vertexEffect, shader.pixelEffect})
        if (effect != nullptr && effect->layout() == nullptr)
            throw NotSupportedException("The effect \"" + effect->Name() + "\" has no program the OpenGL backend can run.");

    if (const std::optional<gl_programs::HeldKind> kind = holdsDraws ? held_kind(call) : std::nullopt) {
        // A negative unit ends the run: it is sent, which empties it, and this draw opens a new
        // one in slot 0.
        int32_t unit = _impl->held_unit_for(call);
        if (unit < 0) {
            draw_held_sprites();
            unit = 0;
        }
        _impl->hold_sprites(call, *kind, unit);
        return;
    }
    draw_held_sprites();

    // The next steps build on one another: flipped comes from the target, and the program must be
    // in use before its uniforms are set, since these go to the current program.
    const bool flipped = _impl->bind_target(state);
    _impl->apply_states(state, flipped, _backBufferHeight);
    Program& program = _impl->program_for(shader);
    _impl->use(program, flipped);
    _impl->set_uniforms(program, shader);
    _impl->bind_textures(program, state);

    _impl->lay_out_attributes(call.vertexKind);
    std::array<SampledUnit, textureSlotCount> units;
    for (size_t unit = 0; unit < units.size(); ++unit)
        units[unit] = sampled_unit(state.textures[unit].get(), state.samplerStates[unit].get());
    _impl->meet_combination(program, state, units);
    const auto stride = static_cast<size_t>(vertex_stride(call.vertexKind));
    // Aligned to the stride, so the offset is a whole number of vertices and can be given as the
    // first vertex. The attribute pointers can then stay at the start of the buffer.
    const size_t vertexOffset = _impl->stream(_impl->vertices, call.vertices.data(), call.vertices.size(), stride);
    const auto firstVertex = static_cast<GLint>(vertexOffset / stride);
    const GLenum mode = primitive_mode(call.primitiveType);
    ++_impl->counters.draws;
    if (call.indices.empty()) {
        glDrawArrays(mode, firstVertex, vertex_count_of(call.primitiveType, call.primitiveCount));
    } else {
        const size_t indexOffset =
            _impl->stream(_impl->indices, call.indices.data(), call.indices.size_bytes(), sizeof(uint32_t));
        // GL adds firstVertex to each index, so the call's indices are streamed unchanged. The
        // pointer argument is a byte offset into the index buffer.
        glDrawElementsBaseVertex(mode, static_cast<GLsizei>(call.indices.size()), GL_UNSIGNED_INT,
                                 reinterpret_cast<const void*>(indexOffset), firstVertex);
    }
}

// Copies the colour pixels one to one to x, y in another target, or in the window when destination
// is null. Both targets are prepared first, as that can change the framebuffer binding. The read
// side is bound last, because bind_framebuffer may set both sides.
void GlBackend::copy(const RenderTarget2D& source, const RenderTarget2D* destination, int32_t x, int32_t y)
{
    draw_held_sprites();
    _impl->prepare_render_target(source);
    if (destination != nullptr) _impl->prepare_render_target(*destination);
    _impl->bind_framebuffer(destination != nullptr ? destination->backendFramebuffer : 0);
    // A blit obeys the scissor test, so a rectangle left from an earlier draw would cut the copy.
    _impl->set_scissor_test(false);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, source.backendFramebuffer);
    const int32_t width = source.Width();
    const int32_t height = source.Height();
    // The window's rows count from the bottom, so there the destination's edges are swapped to
    // turn the picture over. With 480 rows, y 10 and height 100, the source's first row lands at
    // edge 470 and its last at 370.
    if (destination != nullptr)
        glBlitFramebuffer(0, 0, width, height, x, y, x + width, y + height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    else
        glBlitFramebuffer(0, 0, width, height, x, _backBufferHeight - y, x + width, _backBufferHeight - y - height,
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
}

void GlBackend::draw_held_sprites()
{
    Impl& impl = *_impl;
    Impl::HeldSprites& held = impl.heldSprites;
    if (!held.held) return;
    // Cleared before the work, so an exception below does not leave the run to be sent a second
    // time. The vertex and index lists are emptied at the next hold and keep their memory.
    held.held = false;
    const bool flipped = impl.bind_target(held.state);
    impl.apply_states(held.state, flipped, _backBufferHeight);
    // A plain run with one texture uses the sprite batch's own program and the scissor set by
    // apply_states. Other runs use the program that takes texture slot, kind and clip from each
    // vertex.
    const bool plain = held.plain && held.textureCount == 1;
    Program& program = plain ? impl.program_for(held.state.shader) : *impl.heldSpritesProgram;
    impl.use(program, flipped);
    impl.set_uniforms(program, held.state.shader);
    if (!plain) {
        // Each draw's scissor is its vertices' clip: the target's rows are
        // stored top first, the back buffer's bottom first.
        impl.set_scissor_test(false);
        // A target gets 0, 1 and a back buffer of 480 rows gets 480, -1. The second number is
        // never 0, so the 0, 0 left by forget_bindings is always followed by a send.
        const std::array<float, 2> rows =
            flipped ? std::array<float, 2>{0.0f, 1.0f} : std::array<float, 2>{static_cast<float>(_backBufferHeight), -1.0f};
        if (program.clipRows != rows) {
            glUniform2f(program.clipRowsLocation, rows[0], rows[1]);
            program.clipRows = rows;
            ++impl.counters.uniformSets;
        }
    }
    // Binding is enough here, since hold_sprites uploaded each texture when it joined the run.
    for (int32_t slot = 0; slot < held.textureCount; ++slot) {
        const auto s = static_cast<size_t>(slot);
        impl.bind_unit(slot, held.textures[s] ? held.textures[s]->backendHandle : impl.whiteTexture, held.samplers[s]);
    }
    // The units no vertex names read white, not what other programs left:
    // the driver compiles a program for each kind of texture it samples,
    // and those would multiply the kinds.
    for (int32_t slot = held.textureCount; !plain && slot < textureSlotCount; ++slot)
        impl.bind_unit(slot, impl.whiteTexture, nullptr);
    // The held vertices go out as they are: a plain run's one-texture
    // program leaves the attributes it does not read unread.
    impl.lay_out_attributes(VertexKind::PositionColorTexture, true);
    const size_t vertexOffset =
        impl.stream(impl.vertices, held.vertices.data(), held.vertices.size() * sizeof(HeldVertex), sizeof(HeldVertex));
    const auto firstVertex = static_cast<GLint>(vertexOffset / sizeof(HeldVertex));
    std::array<SampledUnit, textureSlotCount> units;
    for (int32_t slot = 0; slot < held.textureCount; ++slot)
        units[static_cast<size_t>(slot)] = sampled_unit(held.textures[static_cast<size_t>(slot)].get(),
                                                        held.samplers[static_cast<size_t>(slot)].get());
    impl.meet_combination(program, held.state, units);
    const size_t indexOffset =
        impl.stream(impl.indices, held.indices.data(), held.indices.size() * sizeof(uint32_t), sizeof(uint32_t));
    ++impl.counters.draws;
    glDrawElementsBaseVertex(GL_TRIANGLES, static_cast<GLsizei>(held.indices.size()), GL_UNSIGNED_INT,
                             reinterpret_cast<const void*>(indexOffset), firstVertex);
    // What the held state kept alive goes now, not at the next hold.
    held.state = {};
    held.textures = {};
    held.samplers = {};
}

const GlCounters& GlBackend::counters() const
{
    return _impl->counters;
}

const DrawCombinations& GlBackend::draw_combinations() const
{
    return _impl->combinations;
}

void GlBackend::prepare_texture(const Texture& texture)
{
    // One the backend cannot draw is reported by its first draw, as before.
    // Held sprites go out first: they were drawn with what GL holds now.
    draw_held_sprites();
    const auto* texture2D = dynamic_cast<const Texture2D*>(&texture);
    if (texture2D == nullptr || texture.IsDisposed() || (upload_format(texture.Format()).compressed && !_impl->s3tc)) return;
    // Uploading between draws spares the first draw that uses the texture the work.
    _impl->upload(texture);
}

// Held sprites belong to the frame that is ending, so they go out before the swap. The swap
// function may be empty; the call then only sends what is held.
void GlBackend::present()
{
    draw_held_sprites();
    if (_swap) _swap();
}

void GlBackend::back_buffer_resized(int32_t, int32_t height)
{
    // Set before the held sprites go out, since their viewport, scissor and rows in the window are
    // worked out from this height. The width is not needed, because columns count from the left on
    // both sides.
    _backBufferHeight = height;
    _impl->forget_bindings();
    draw_held_sprites();  // with every state set afresh
}

// pixels must have room for width * height colours. GL returns the bottom row first, so the rows
// are turned over: with 480 rows, row 0 of the result is row 479 as read.
void GlBackend::read_back_buffer(int32_t width, int32_t height, std::span<Color> pixels)
{
    draw_held_sprites();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    std::vector<Color> bottomUp(pixels.size());
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    for (int32_t row = 0; row < height; ++row)
        std::copy_n(bottomUp.data() + static_cast<size_t>(height - 1 - row) * static_cast<size_t>(width), width,
                    pixels.data() + static_cast<size_t>(row) * static_cast<size_t>(width));
}

// bytes must have room for 4 * Width * Height bytes. A target's rows are stored top first, so
// nothing is turned over as in read_back_buffer.
void GlBackend::read_render_target(const RenderTarget2D& target, std::span<std::byte> bytes)
{
    draw_held_sprites();
    if (target.Format() != SurfaceFormat::Color)
        throw NotSupportedException("Only render targets of surface format Color can be read back.");
    _impl->prepare_render_target(target);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target.backendFramebuffer);
    glReadPixels(0, 0, target.Width(), target.Height(), GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
}

// Frees what GL holds for a texture and, for a target, its framebuffer and depth buffer. Whatever
// still uses the names is dealt with as well: the held run is drawn before the deletion, and the
// copies of the bindings are corrected after it.
void GlBackend::texture_released(const Texture& texture)
{
    // A held texture or target goes by Dispose only (the held draws keep it
    // alive): they are drawn first.
    const Impl::HeldSprites& held = _impl->heldSprites;
    const bool isHeld = std::any_of(held.textures.begin(), held.textures.end(),
                                    [&](const std::shared_ptr<Texture>& kept) { return kept.get() == &texture; });
    if (held.held && (isHeld || held.state.renderTarget.get() == &texture)) draw_held_sprites();
    if (const auto* target = dynamic_cast<const RenderTarget2D*>(&texture); target && target->backendFramebuffer != 0) {
        // The framebuffer's name is the key, so the depth buffer is looked up before that name is
        // deleted and set to 0.
        if (auto depth = _impl->depthBuffers.find(target->backendFramebuffer); depth != _impl->depthBuffers.end()) {
            glDeleteRenderbuffers(1, &depth->second);
            _impl->depthBuffers.erase(depth);
        }
        glDeleteFramebuffers(1, &target->backendFramebuffer);
        // Deleting the bound framebuffer binds the window's.
        if (_impl->drawFramebuffer == target->backendFramebuffer) _impl->drawFramebuffer = 0;
        target->backendFramebuffer = 0;
    }
    // A texture that was never uploaded has handle 0, which glDeleteTextures ignores.
    glDeleteTextures(1, &texture.backendHandle);
    // Deleting a bound texture binds none in its place; its name may come back.
    for (GLuint& bound : _impl->boundTextures)
        if (bound == texture.backendHandle) bound = 0;
}

}  // namespace fna
