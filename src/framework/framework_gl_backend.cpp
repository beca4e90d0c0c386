#include "framework/framework_gl_backend.h"

#include "core/exceptions.h"
#include "framework/framework_effect.h"
#include "framework/framework_gl_programs.h"
#include "framework/framework_render_target.h"
#include "framework/framework_shader_layout.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

namespace fna {

namespace {

struct Uniform {
    std::string name;
    GLint location = -1;
    GLenum type = 0;
    bool vertexStage = false;  // a matrix of the vertex stage's effect
    GLint size = 1;            // elements of an array uniform
};

struct Program {
    GLuint id = 0;
    GLint flipLocation = -1;
    std::vector<Uniform> uniforms;
};

struct UploadFormat {
    GLint internalFormat;
    GLenum format;
    GLenum type;
    bool compressed;
};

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

bool is_vertex_matrix(std::string_view name)
{
    return name == "WorldViewProj" || name == "World" || name == "ViewProj" || name == "View" || name == "Projection";
}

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

Program link(const std::string& vertexSource, const std::string& pixelSource)
{
    const GLuint vertex = compile(GL_VERTEX_SHADER, vertexSource);
    const GLuint pixel = compile(GL_FRAGMENT_SHADER, pixelSource);
    Program program;
    program.id = glCreateProgram();
    glAttachShader(program.id, vertex);
    glAttachShader(program.id, pixel);
    glLinkProgram(program.id);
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
    glUseProgram(program.id);
    program.flipLocation = glGetUniformLocation(program.id, "kexFlipY");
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
        if (uniformName.rfind("kexSlot", 0) == 0) {
            glUniform1i(location, uniformName.back() - '0');
        } else if (uniformName != "kexFlipY") {
            program.uniforms.push_back({uniformName, location, type, is_vertex_matrix(uniformName), size});
        }
    }
    return program;
}

const EffectParameter::Value* parameter_value(const Effect* effect, const std::string& name)
{
    if (effect == nullptr || effect->IsDisposed()) return nullptr;
    const EffectParameter* parameter = effect->Parameters()[name];
    return parameter != nullptr ? &parameter->value() : nullptr;
}

template <class T>
const T* as(const EffectParameter::Value* value)
{
    return value != nullptr ? std::get_if<T>(value) : nullptr;
}

// An array uniform from an array parameter (element by element, the rest
// zero); unset or shorter arrays leave zeros.
void set_array_uniform(const Uniform& uniform, const EffectParameter::Value* value)
{
    constexpr GLint most = 16;
    const GLint count = std::min(uniform.size, most);
    float zeros[most * 4] = {};
    switch (uniform.type) {
    case GL_FLOAT: {
        const auto* values = as<std::vector<float>>(value);
        if (values != nullptr) std::copy_n(values->data(), std::min<size_t>(values->size(), count), zeros);
        glUniform1fv(uniform.location, count, zeros);
        break;
    }
    case GL_FLOAT_VEC3: {
        const auto* values = as<std::vector<Vector3>>(value);
        for (size_t i = 0; values != nullptr && i < std::min<size_t>(values->size(), count); ++i) {
            zeros[i * 3] = (*values)[i].X;
            zeros[i * 3 + 1] = (*values)[i].Y;
            zeros[i * 3 + 2] = (*values)[i].Z;
        }
        glUniform3fv(uniform.location, count, zeros);
        break;
    }
    case GL_FLOAT_VEC4: {
        const auto* values = as<std::vector<Vector4>>(value);
        for (size_t i = 0; values != nullptr && i < std::min<size_t>(values->size(), count); ++i) {
            zeros[i * 4] = (*values)[i].X;
            zeros[i * 4 + 1] = (*values)[i].Y;
            zeros[i * 4 + 2] = (*values)[i].Z;
            zeros[i * 4 + 3] = (*values)[i].W;
        }
        glUniform4fv(uniform.location, count, zeros);
        break;
    }
    default: break;
    }
}

}  // namespace

struct GlBackend::Impl {
    GLuint vertexArray = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    GLuint whiteTexture = 0;
    bool s3tc = false;
    std::unordered_map<std::string, Program> programs;
    std::unordered_map<uint64_t, GLuint> samplers;          // by sampler state serial
    std::unordered_map<GLuint, GLuint> depthBuffers;        // by framebuffer
    uint64_t blendSerial = 0;
    uint64_t depthSerial = 0;

    const Program& program_for(const AppliedShader& shader);
    const Program& program_for(VertexProgram vertex, PixelProgram pixel, std::string_view colorParameter,
                               int32_t paletteSlot);
    void warm_up_programs();
    GLuint sampler_for(const SamplerState& state);
    void upload(const Texture& texture);
    void upload_area(const Texture2D& texture, const UploadFormat& format, const Rectangle& area);
    void prepare_render_target(const RenderTarget2D& target);
    bool bind_target(const DeviceState& state);
    void apply_states(const DeviceState& state, bool flipped, int32_t backBufferHeight);
    void set_uniforms(const Program& program, const AppliedShader& shader);
};

GlBackend::GlBackend(std::function<void()> swap, int32_t backBufferHeight)
    : _impl(std::make_unique<Impl>()), _swap(std::move(swap)), _backBufferHeight(backBufferHeight)
{
    if (epoxy_gl_version() < 33) throw Exception("The OpenGL backend needs OpenGL 3.3; the context offers " +
                                                 std::to_string(epoxy_gl_version() / 10) + "." +
                                                 std::to_string(epoxy_gl_version() % 10) + ".");
    _impl->s3tc = epoxy_has_gl_extension("GL_EXT_texture_compression_s3tc");
    glGenVertexArrays(1, &_impl->vertexArray);
    glBindVertexArray(_impl->vertexArray);
    glGenBuffers(1, &_impl->vertexBuffer);
    glGenBuffers(1, &_impl->indexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, _impl->vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _impl->indexBuffer);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);

    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &_impl->whiteTexture);
    glBindTexture(GL_TEXTURE_2D, _impl->whiteTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    _impl->warm_up_programs();
}

GlBackend::~GlBackend()
{
    for (auto& [key, program] : _impl->programs) glDeleteProgram(program.id);
    for (auto& [serial, sampler] : _impl->samplers) glDeleteSamplers(1, &sampler);
    for (auto& [framebuffer, depth] : _impl->depthBuffers) glDeleteRenderbuffers(1, &depth);
    glDeleteTextures(1, &_impl->whiteTexture);
    glDeleteBuffers(1, &_impl->vertexBuffer);
    glDeleteBuffers(1, &_impl->indexBuffer);
    glDeleteVertexArrays(1, &_impl->vertexArray);
}

std::string GlBackend::renderer() const
{
    const auto* text = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return text != nullptr ? text : "unknown";
}

int32_t palette_slot(const ShaderLayout& layout)
{
    const auto palette = std::find(layout.samplers.begin(), layout.samplers.end(), "Palette");
    return palette != layout.samplers.end() ? static_cast<int32_t>(palette - layout.samplers.begin()) : 0;
}

const Program& GlBackend::Impl::program_for(const AppliedShader& shader)
{
    const ShaderLayout* layout = shader.pixelEffect != nullptr ? shader.pixelEffect->layout() : nullptr;
    return layout != nullptr ? program_for(shader.vertex, shader.pixel, layout->colorParameter, palette_slot(*layout))
                             : program_for(shader.vertex, shader.pixel, {}, 0);
}

const Program& GlBackend::Impl::program_for(VertexProgram vertex, PixelProgram pixel, std::string_view colorParameter,
                                            int32_t paletteSlot)
{
    std::string key = std::to_string(static_cast<int32_t>(vertex)) + "/" + std::to_string(static_cast<int32_t>(pixel)) +
                      "/" + std::string(colorParameter) + "/" + std::to_string(paletteSlot);
    auto found = programs.find(key);
    if (found != programs.end()) return found->second;
    return programs
        .emplace(std::move(key),
                 link(gl_programs::vertex_source(vertex), gl_programs::pixel_source(pixel, colorParameter, paletteSlot)))
        .first->second;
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
    for (int32_t slot = 0; slot < textureSlotCount; ++slot) {
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(slot));
        glBindTexture(GL_TEXTURE_2D, whiteTexture);
    }
    constexpr float triangle[3][6] = {{-1, -1, 0, 1, 0, 0}, {3, -1, 0, 1, 2, 0}, {-1, 3, 0, 1, 0, 2}};
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof triangle, triangle, GL_STREAM_DRAW);
    const GLsizei stride = sizeof triangle[0];
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glDisableVertexAttribArray(1);
    glVertexAttrib4f(1, 1, 1, 1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(sizeof(float) * 4));

    std::vector<const Program*> all{&program_for(VertexProgram::sprite, PixelProgram::spriteTexture, {}, 0)};
    for (const ShaderLayout& layout : known_shader_layouts())
        for (const TechniqueLayout& technique : layout.techniques)
            for (const PassLayout& pass : technique.passes) {
                // A pixel-only effect runs after the sprite batch's vertex program.
                const VertexProgram vertex = pass.vertex == VertexProgram::keep ? VertexProgram::sprite : pass.vertex;
                all.push_back(&program_for(vertex, pass.pixel, layout.colorParameter, palette_slot(layout)));
            }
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
    glFinish();
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &target);
}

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

void GlBackend::Impl::upload(const Texture& texture)
{
    const auto* texture2D = dynamic_cast<const Texture2D*>(&texture);
    if (texture2D == nullptr) throw NotSupportedException("Only 2D textures can be drawn by the OpenGL backend.");
    if (texture.backendHandle != 0 && texture.backendVersion == texture.content_version()) return;
    const UploadFormat format = upload_format(texture.Format());
    if (format.compressed && !s3tc)
        throw NotSupportedException("Block-compressed textures need the GL_EXT_texture_compression_s3tc extension.");
    const Texture::ChangedArea changed = texture.take_changed_area();
    if (texture.backendHandle != 0 && !changed.whole && !format.compressed) {
        upload_area(*texture2D, format, changed.area);
        return;
    }
    if (texture.backendHandle == 0) glGenTextures(1, &texture.backendHandle);
    glBindTexture(GL_TEXTURE_2D, texture.backendHandle);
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
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, texture.LevelCount() - 1);
    if (texture.Format() == SurfaceFormat::Alpha8) {
        const GLint swizzle[4] = {GL_ZERO, GL_ZERO, GL_ZERO, GL_RED};
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    }
    texture.backendVersion = texture.content_version();
}

void GlBackend::Impl::upload_area(const Texture2D& texture, const UploadFormat& format, const Rectangle& area)
{
    glBindTexture(GL_TEXTURE_2D, texture.backendHandle);
    if (area.Width > 0 && area.Height > 0) {
        const int32_t width = texture.level_width(0);
        const int64_t pixelBytes = surface_level_byte_count(texture.Format(), 1, 1);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, width);
        glTexSubImage2D(GL_TEXTURE_2D, 0, area.X, area.Y, area.Width, area.Height, format.format, format.type,
                        texture.level_bytes(0).data() + (int64_t{area.Y} * width + area.X) * pixelBytes);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    }
    texture.backendVersion = texture.content_version();
}

void GlBackend::Impl::prepare_render_target(const RenderTarget2D& target)
{
    if (target.backendFramebuffer != 0) {
        upload(target);  // content set through SetData since
        return;
    }
    const UploadFormat format = upload_format(target.Format());
    if (format.compressed) throw NotSupportedException("A render target cannot be block-compressed.");
    glGenTextures(1, &target.backendHandle);
    glBindTexture(GL_TEXTURE_2D, target.backendHandle);
    for (int32_t level = 0; level < target.LevelCount(); ++level)
        glTexImage2D(GL_TEXTURE_2D, level, format.internalFormat, target.level_width(level), target.level_height(level), 0,
                     format.format, format.type, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, target.LevelCount() - 1);
    target.backendVersion = target.content_version();
    target.take_changed_area();

    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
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
        depthBuffers.emplace(framebuffer, depth);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        throw NotSupportedException("The OpenGL backend cannot draw into a render target of this format.");
    target.backendFramebuffer = framebuffer;
}

bool GlBackend::Impl::bind_target(const DeviceState& state)
{
    if (!state.renderTarget) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return false;
    }
    prepare_render_target(*state.renderTarget);
    glBindFramebuffer(GL_FRAMEBUFFER, state.renderTarget->backendFramebuffer);
    return true;
}

void GlBackend::Impl::apply_states(const DeviceState& state, bool flipped, int32_t backBufferHeight)
{
    // The framework's rectangles count rows from the top; GL's from the
    // bottom, except in targets, whose rows we store top first.
    const auto gl_y = [&](int32_t y, int32_t height) { return flipped ? y : backBufferHeight - y - height; };
    const Viewport& v = state.viewport;
    glViewport(v.X, gl_y(v.Y, v.Height), v.Width, v.Height);
    glDepthRangef(v.MinDepth, v.MaxDepth);

    const RasterizerState& raster = *state.rasterizerState;
    if (raster.ScissorTestEnable()) {
        const Rectangle& s = state.scissorRectangle;
        glEnable(GL_SCISSOR_TEST);
        glScissor(s.X, gl_y(s.Y, s.Height), std::max(0, s.Width), std::max(0, s.Height));
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    if (raster.CullMode() == CullMode::None) {
        glDisable(GL_CULL_FACE);
    } else {
        // The framework's front faces wind clockwise; a flip mirrors the winding.
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        const bool cullCounterClockwise = raster.CullMode() == CullMode::CullCounterClockwiseFace;
        glFrontFace(cullCounterClockwise != flipped ? GL_CW : GL_CCW);
    }
    glPolygonMode(GL_FRONT_AND_BACK, raster.FillMode() == FillMode::Solid ? GL_FILL : GL_LINE);

    const BlendState& blend = *state.blendState;
    if (blend.serial() != blendSerial) {
        glEnable(GL_BLEND);
        glBlendEquationSeparate(blend_equation(blend.ColorBlendFunction()), blend_equation(blend.AlphaBlendFunction()));
        glBlendFuncSeparate(blend_factor(blend.ColorSourceBlend()), blend_factor(blend.ColorDestinationBlend()),
                            blend_factor(blend.AlphaSourceBlend()), blend_factor(blend.AlphaDestinationBlend()));
        const Vector4 factor = blend.BlendFactor().ToVector4();
        glBlendColor(factor.X, factor.Y, factor.Z, factor.W);
        const auto channels = static_cast<int32_t>(blend.ColorWriteChannels());
        glColorMask((channels & 1) != 0, (channels & 2) != 0, (channels & 4) != 0, (channels & 8) != 0);
        blendSerial = blend.serial();
    }
    const DepthStencilState& depth = *state.depthStencilState;
    if (depth.serial() != depthSerial) {
        if (depth.DepthBufferEnable())
            glEnable(GL_DEPTH_TEST);
        else
            glDisable(GL_DEPTH_TEST);
        glDepthMask(depth.DepthBufferWriteEnable() ? GL_TRUE : GL_FALSE);
        glDepthFunc(compare_function(depth.DepthBufferFunction()));
        depthSerial = depth.serial();
    }
}

void GlBackend::Impl::set_uniforms(const Program& program, const AppliedShader& shader)
{
    for (const Uniform& uniform : program.uniforms) {
        const Effect* source = uniform.vertexStage ? shader.vertexEffect : shader.pixelEffect;
        const EffectParameter::Value* value = parameter_value(source, uniform.name);
        if (uniform.size > 1) {
            set_array_uniform(uniform, value);
            continue;
        }
        switch (uniform.type) {
        case GL_FLOAT_MAT4: {
            Matrix matrix = Matrix::Identity();
            if (uniform.name == "MatrixTransform")
                matrix = shader.spriteTransform;
            else if (const auto* m = as<Matrix>(value))
                matrix = *m;
            glUniformMatrix4fv(uniform.location, 1, GL_FALSE, &matrix.M11);
            break;
        }
        case GL_FLOAT_VEC4: {
            const Vector4* v = as<Vector4>(value);
            const Vector4 vector = v != nullptr ? *v : Vector4{1, 1, 1, 1};
            glUniform4f(uniform.location, vector.X, vector.Y, vector.Z, vector.W);
            break;
        }
        case GL_FLOAT_VEC3: {
            const Vector3* v = as<Vector3>(value);
            const Vector3 vector = v != nullptr ? *v : Vector3{1, 1, 1};
            glUniform3f(uniform.location, vector.X, vector.Y, vector.Z);
            break;
        }
        case GL_FLOAT_VEC2: {
            const Vector2* v = as<Vector2>(value);
            const Vector2 vector = v != nullptr ? *v : Vector2{1, 1};
            glUniform2f(uniform.location, vector.X, vector.Y);
            break;
        }
        case GL_FLOAT: {
            const float* f = as<float>(value);
            glUniform1f(uniform.location, f != nullptr ? *f : uniform.name == "FadeAmount" ? 0.0f : 1.0f);
            break;
        }
        case GL_BOOL:
        case GL_INT: {
            const bool* b = as<bool>(value);
            glUniform1i(uniform.location, b != nullptr && *b ? 1 : 0);
            break;
        }
        default: break;
        }
    }
}

void GlBackend::clear(const DeviceState& state, Vector4 color)
{
    _impl->bind_target(state);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    _impl->blendSerial = 0;  // the masks above changed what the states set
    _impl->depthSerial = 0;
    glClearColor(color.X, color.Y, color.Z, color.W);
    glClearDepthf(1.0f);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void GlBackend::draw(const DrawCall& call)
{
    const DeviceState& state = *call.state;
    const AppliedShader& shader = state.shader;
    for (const Effect* effect : {shader.vertexEffect, shader.pixelEffect})
        if (effect != nullptr && effect->layout() == nullptr)
            throw NotSupportedException("The effect \"" + effect->Name() + "\" has no program the OpenGL backend can run.");

    const bool flipped = _impl->bind_target(state);
    _impl->apply_states(state, flipped, _backBufferHeight);

    const Program& program = _impl->program_for(shader);
    glUseProgram(program.id);
    glUniform1f(program.flipLocation, flipped ? -1.0f : 1.0f);
    _impl->set_uniforms(program, shader);

    for (int32_t slot = 0; slot < textureSlotCount; ++slot) {
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(slot));
        const auto& texture = state.textures[static_cast<size_t>(slot)];
        if (texture && !texture->IsDisposed()) {
            _impl->upload(*texture);
            glBindTexture(GL_TEXTURE_2D, texture->backendHandle);
        } else {
            glBindTexture(GL_TEXTURE_2D, _impl->whiteTexture);
        }
        const auto& sampler = state.samplerStates[static_cast<size_t>(slot)];
        glBindSampler(static_cast<GLuint>(slot), sampler ? _impl->sampler_for(*sampler) : 0);
    }

    glBindVertexArray(_impl->vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, _impl->vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(call.vertices.size()), call.vertices.data(), GL_STREAM_DRAW);
    const GLsizei stride = vertex_stride(call.vertexKind);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    const bool hasColor = call.vertexKind != VertexKind::PositionTexture;
    const bool hasTexture = call.vertexKind != VertexKind::PositionColor;
    if (hasColor) {
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<const void*>(12));
    } else {
        glDisableVertexAttribArray(1);
        glVertexAttrib4f(1, 1, 1, 1, 1);
    }
    if (hasTexture) {
        glEnableVertexAttribArray(2);
        const size_t offset = hasColor ? 16 : 12;
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
    } else {
        glDisableVertexAttribArray(2);
        glVertexAttrib2f(2, 0, 0);
    }

    const GLenum mode = primitive_mode(call.primitiveType);
    if (call.indices.empty()) {
        glDrawArrays(mode, 0, vertex_count_of(call.primitiveType, call.primitiveCount));
    } else {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _impl->indexBuffer);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(call.indices.size_bytes()), call.indices.data(),
                     GL_STREAM_DRAW);
        glDrawElements(mode, static_cast<GLsizei>(call.indices.size()), GL_UNSIGNED_INT, nullptr);
    }
}

void GlBackend::prepare_texture(const Texture& texture)
{
    // One the backend cannot draw is reported by its first draw, as before.
    const auto* texture2D = dynamic_cast<const Texture2D*>(&texture);
    if (texture2D == nullptr || texture.IsDisposed() || (upload_format(texture.Format()).compressed && !_impl->s3tc)) return;
    _impl->upload(texture);
}

void GlBackend::present()
{
    if (_swap) _swap();
}

void GlBackend::read_back_buffer(int32_t width, int32_t height, std::span<Color> pixels)
{
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    std::vector<Color> bottomUp(pixels.size());
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    for (int32_t row = 0; row < height; ++row)
        std::copy_n(bottomUp.data() + static_cast<size_t>(height - 1 - row) * static_cast<size_t>(width), width,
                    pixels.data() + static_cast<size_t>(row) * static_cast<size_t>(width));
}

void GlBackend::read_render_target(const RenderTarget2D& target, std::span<std::byte> bytes)
{
    if (target.Format() != SurfaceFormat::Color)
        throw NotSupportedException("Only render targets of surface format Color can be read back.");
    _impl->prepare_render_target(target);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target.backendFramebuffer);
    glReadPixels(0, 0, target.Width(), target.Height(), GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
}

void GlBackend::texture_released(const Texture& texture)
{
    if (const auto* target = dynamic_cast<const RenderTarget2D*>(&texture); target && target->backendFramebuffer != 0) {
        if (auto depth = _impl->depthBuffers.find(target->backendFramebuffer); depth != _impl->depthBuffers.end()) {
            glDeleteRenderbuffers(1, &depth->second);
            _impl->depthBuffers.erase(depth);
        }
        glDeleteFramebuffers(1, &target->backendFramebuffer);
        target->backendFramebuffer = 0;
    }
    glDeleteTextures(1, &texture.backendHandle);
}

}  // namespace fna
