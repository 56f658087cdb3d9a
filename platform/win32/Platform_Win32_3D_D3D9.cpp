/*
 * Implements Direct3D 9 behind the 3-D device's technology interface. Setup loads the library,
 * creates the Direct3D object, picks an adapter and creates the device with fixed starting states.
 * BeginFrame and EndFrame bracket a scene, and the draw calls run only inside one. Each handle is
 * the Direct3D interface pointer itself, cast back and forth, and each Delete releases the
 * reference its Create made. Every draw sends the caller's vertex format, stream, textures,
 * transforms, lights and depth states again before drawing.
 */
#include "platform/win32/Platform_Win32_3D_D3D9.h"

#include <cstring>

#include "platform/MipChain.h"
#include "platform/VertexFormat.h"

namespace {

using Direct3DCreate9Function = IDirect3D9*(WINAPI*)(UINT);

// The device's vertex components and their flexible-vertex-format flags;
// texture sets follow from their count.
const struct {
    uint32_t component;
    DWORD fvf;
} kComponents[] = {
    {VertexFormat::Position, D3DFVF_XYZ},
    {VertexFormat::TransformedPosition, D3DFVF_XYZRHW},
    {VertexFormat::Normal, D3DFVF_NORMAL},
    {VertexFormat::Diffuse, D3DFVF_DIFFUSE},
    {VertexFormat::Specular, D3DFVF_SPECULAR},
};

// A format with a position, a diffuse colour and one texture set gives D3DFVF_XYZ | D3DFVF_DIFFUSE
// | D3DFVF_TEX1; bits not in the table add nothing.
DWORD FlexibleVertexFormat(uint32_t format)
{
    DWORD fvf = 0;
    for (const auto& c : kComponents) {
        if (format & c.component)
            fvf |= c.fvf;
    }
    return fvf | (static_cast<DWORD>(VertexFormat::GetTextureSetCount(format)) << D3DFVF_TEXCOUNT_SHIFT);
}

// Nulls the pointer, so a second call releases nothing more.
template <typename Interface>
void Release(Interface*& object)
{
    if (object)
        object->Release();
    object = nullptr;
}

// Handle 0 becomes null; a handle must be of the kind asked for, as the cast does not check.
template <typename Interface>
Interface* Object(Device3DHandle handle)
{
    return reinterpret_cast<Interface*>(handle);
}

template <typename Interface>
Device3DHandle Handle(Interface* object)
{
    return reinterpret_cast<Device3DHandle>(object);
}

D3DCOLORVALUE Color(float red, float green, float blue, float alpha)
{
    D3DCOLORVALUE color;
    color.r = red;
    color.g = green;
    color.b = blue;
    color.a = alpha;
    return color;
}

// Row by row for row vectors: the device's layout is Direct3D's.
void SetTransform(IDirect3DDevice9* device, D3DTRANSFORMSTATETYPE which, const float* matrix)
{
    // The caller's matrix must hold 16 floats, copied as they lie, _11 first.
    D3DMATRIX d3dMatrix;
    std::memcpy(&d3dMatrix, matrix, sizeof(d3dMatrix));
    device->SetTransform(which, &d3dMatrix);
}

// Writes one level into a locked texture level, row by row at its pitch.
bool WriteLevel(IDirect3DTexture9* texture, UINT level, const uint32_t* pixels, int width, int height)
{
    D3DLOCKED_RECT locked;
    // A null rectangle locks the whole level.
    if (FAILED(texture->LockRect(level, &locked, nullptr, 0)))
        return false;
    auto* row = static_cast<uint8_t*>(locked.pBits);
    // The pitch can be wider than a packed row, so each source row of width x 4 bytes is copied to
    // the start of its own locked row: width 3 copies 12 bytes per row, whatever the pitch.
    for (int y = 0; y < height; ++y, row += locked.Pitch)
        std::memcpy(row, pixels + static_cast<size_t>(y) * width, static_cast<size_t>(width) * 4);
    return SUCCEEDED(texture->UnlockRect(level));
}

} // namespace

// Everything starts null, so the destructor works after a Setup that failed part way.
Platform_Win32_3D_D3D9::Platform_Win32_3D_D3D9(HWND window, bool fullscreen, int width, int height)
    : Platform_Win32_3D_Technology(window, fullscreen, width, height)
    , library_(nullptr)
    , direct3D_(nullptr)
    , device_(nullptr)
    , inScene_(false)
{ }

Platform_Win32_3D_D3D9::~Platform_Win32_3D_D3D9()
{
    // The device goes before the Direct3D object that made it, and both go before the library is
    // unloaded, because their Release code lives in that library.
    Release(device_);
    Release(direct3D_);
    if (library_)
        FreeLibrary(library_);
}

void Platform_Win32_3D_D3D9::ChooseAdapter(UINT* adapter, D3DDEVTYPE* type)
{
    *adapter = D3DADAPTER_DEFAULT;
    *type = D3DDEVTYPE_HAL;
    // The first adapter whose description matches wins; without a match the default adapter and
    // hardware device stay.
    for (UINT i = 0; i < direct3D_->GetAdapterCount(); ++i) {
        D3DADAPTER_IDENTIFIER9 identifier;
        if (SUCCEEDED(direct3D_->GetAdapterIdentifier(i, 0, &identifier)) &&
            std::strcmp(identifier.Description, "NVIDIA NVPerfHUD") == 0) {
            *adapter = i;
            *type = D3DDEVTYPE_REF;
            return;
        }
    }
}

bool Platform_Win32_3D_D3D9::Setup()
{
    // Loading at run time means a machine without d3d9.dll makes Setup return false instead of
    // keeping the program from starting.
    library_ = LoadLibraryA("d3d9.dll");
    if (!library_)
        return false;
    auto create = reinterpret_cast<Direct3DCreate9Function>(
        reinterpret_cast<void*>(GetProcAddress(library_, "Direct3DCreate9")));
    // Direct3DCreate9 returns null when the runtime doesn't accept the header's SDK version.
    if (!create || !(direct3D_ = create(D3D_SDK_VERSION)))
        return false;

    D3DPRESENT_PARAMETERS parameters;
    // Zeroing leaves every field not set below at its default, such as no multisampling and no
    // flags.
    std::memset(&parameters, 0, sizeof(parameters));
    parameters.BackBufferWidth = static_cast<UINT>(width_);
    parameters.BackBufferHeight = static_cast<UINT>(height_);
    // A full-screen back buffer needs a concrete format and takes two back buffers with flipping;
    // a windowed one uses D3DFMT_UNKNOWN to take the desktop's format.
    if (fullscreen_) {
        EnterFullscreen();
        parameters.Windowed = FALSE;
        parameters.BackBufferFormat = D3DFMT_A8R8G8B8;
        parameters.BackBufferCount = 2;
        parameters.SwapEffect = D3DSWAPEFFECT_FLIP;
        parameters.FullScreen_RefreshRateInHz = D3DPRESENT_RATE_DEFAULT;
    } else {
        parameters.Windowed = TRUE;
        parameters.BackBufferFormat = D3DFMT_UNKNOWN;
        parameters.BackBufferCount = 1;
        parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
    }
    parameters.hDeviceWindow = window_;
    parameters.EnableAutoDepthStencil = TRUE;
    parameters.AutoDepthStencilFormat = D3DFMT_D24S8;
    // Presenting waits for one vertical blank, so EndFrame paces frames at the display's refresh.
    parameters.PresentationInterval = D3DPRESENT_INTERVAL_ONE;

    UINT adapter;
    D3DDEVTYPE type;
    ChooseAdapter(&adapter, &type);
    // Hardware vertex processing on a pure device is the only mode tried; if the adapter refuses
    // it, Setup fails.
    if (FAILED(direct3D_->CreateDevice(adapter,
                                       type,
                                       window_,
                                       D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_PUREDEVICE,
                                       &parameters,
                                       &device_)) ||
        !device_) {
        // Nulled so nothing later uses whatever a failed call left behind.
        device_ = nullptr;
        return false;
    }
    SetInitialStates();
    return true;
}

void Platform_Win32_3D_D3D9::SetInitialStates()
{
    device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    device_->SetRenderState(D3DRS_LIGHTING, TRUE);
    device_->SetRenderState(D3DRS_COLORVERTEX, TRUE);
    device_->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
    // With a reference of 1 and greater-or-equal, only alpha 0 is discarded, so fully clear texels
    // neither blend nor write depth.
    device_->SetRenderState(D3DRS_ALPHAREF, 1);
    device_->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
    device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device_->SetRenderState(D3DRS_AMBIENTMATERIALSOURCE, D3DMCS_COLOR1);
    device_->SetRenderState(D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1);
    device_->SetRenderState(D3DRS_SPECULARMATERIALSOURCE, D3DMCS_COLOR1);
    device_->SetRenderState(D3DRS_EMISSIVEMATERIALSOURCE, D3DMCS_MATERIAL);
    device_->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);

    device_->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device_->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    device_->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    device_->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    // Only samplers 0 and 1 are given linear filtering.
    for (DWORD sampler = 0; sampler < 2; ++sampler) {
        device_->SetSamplerState(sampler, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
        device_->SetSamplerState(sampler, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
        device_->SetSamplerState(sampler, D3DSAMP_MIPFILTER, D3DTEXF_LINEAR);
    }

    D3DMATERIAL9 material;
    std::memset(&material, 0, sizeof(material));
    material.Diffuse = Color(1, 1, 1, 1);
    material.Ambient = Color(1, 1, 1, 1);
    material.Specular = Color(1, 1, 1, 1);
    material.Emissive = Color(0, 0, 0, 0);
    material.Power = 4.0f;
    device_->SetMaterial(&material);
}

bool Platform_Win32_3D_D3D9::IsLost()
{
    // While the display is still taken the device answers D3DERR_DEVICELOST, which gives false
    // here; only D3DERR_DEVICENOTRESET, when a reset can succeed, gives true.
    return device_ && device_->TestCooperativeLevel() == D3DERR_DEVICENOTRESET;
}

void Platform_Win32_3D_D3D9::BeginFrame(uint32_t clearColor, float depth, int stencil)
{
    // A second BeginFrame before EndFrame does nothing, so scenes never nest.
    if (!device_ || inScene_)
        return;
    device_->Clear(0,
                   nullptr,
                   D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL,
                   clearColor,
                   depth,
                   static_cast<DWORD>(stencil));
    // Only a scene that began lets draws and EndFrame go on, so a failed begin drops the frame.
    inScene_ = SUCCEEDED(device_->BeginScene());
}

void Platform_Win32_3D_D3D9::EndFrame()
{
    if (!inScene_)
        return;
    // Cleared first, so EndFrame runs once per scene.
    inScene_ = false;
    device_->EndScene();
    // A lost device answers D3DERR_DEVICELOST here; IsLost then tells when
    // it can be made again.
    device_->Present(nullptr, nullptr, nullptr, nullptr);
}

Device3DHandle Platform_Win32_3D_D3D9::CreateVertexBuffer(uint32_t format, int vertexCount, bool dynamic)
{
    IDirect3DVertexBuffer9* buffer = nullptr;
    UINT bytes = static_cast<UINT>(vertexCount) * static_cast<UINT>(VertexFormat::GetSize(format));
    // 100 vertices of a 32-byte format ask for 3200 bytes. Direct3D refuses dynamic usage in the
    // managed pool, so dynamic buffers go to the default pool. Handle 0 means no device or a
    // failed create.
    if (!device_ ||
        FAILED(device_->CreateVertexBuffer(bytes,
                                           D3DUSAGE_WRITEONLY | (dynamic ? D3DUSAGE_DYNAMIC : 0),
                                           FlexibleVertexFormat(format),
                                           dynamic ? D3DPOOL_DEFAULT : D3DPOOL_MANAGED,
                                           &buffer,
                                           nullptr)))
        return 0;
    return Handle(buffer);
}

void Platform_Win32_3D_D3D9::UploadVertices(Device3DHandle buffer, const uint8_t* vertices, int vertexCount,
                                            uint32_t format, bool dynamic)
{
    auto* object = Object<IDirect3DVertexBuffer9>(buffer);
    void* locked = nullptr;
    // Offset 0 and size 0 lock the whole buffer; vertexCount x size bytes are then copied and must
    // fit in it.
    if (!object || !vertices || FAILED(object->Lock(0, 0, &locked, dynamic ? D3DLOCK_DISCARD : 0)))
        return;
    std::memcpy(locked, vertices, static_cast<size_t>(vertexCount) * VertexFormat::GetSize(format));
    object->Unlock();
}

Device3DHandle Platform_Win32_3D_D3D9::CreateIndexBuffer(int indexCount, bool dynamic)
{
    IDirect3DIndexBuffer9* buffer = nullptr;
    // Two bytes per 16-bit index: 300 indices take 600 bytes.
    if (!device_ ||
        FAILED(device_->CreateIndexBuffer(static_cast<UINT>(indexCount) * 2,
                                          D3DUSAGE_WRITEONLY | (dynamic ? D3DUSAGE_DYNAMIC : 0),
                                          D3DFMT_INDEX16,
                                          dynamic ? D3DPOOL_DEFAULT : D3DPOOL_MANAGED,
                                          &buffer,
                                          nullptr)))
        return 0;
    return Handle(buffer);
}

// Every upload rewrites the whole buffer, so a dynamic one is given up whole
// (discard) and the driver need not keep what it held.
void Platform_Win32_3D_D3D9::UploadIndices(Device3DHandle buffer, const uint16_t* indices, int indexCount,
                                           bool dynamic)
{
    auto* object = Object<IDirect3DIndexBuffer9>(buffer);
    void* locked = nullptr;
    if (!object || !indices || FAILED(object->Lock(0, 0, &locked, dynamic ? D3DLOCK_DISCARD : 0)))
        return;
    std::memcpy(locked, indices, static_cast<size_t>(indexCount) * 2);
    object->Unlock();
}

void Platform_Win32_3D_D3D9::DeleteBuffer(Device3DHandle buffer)
{
    // Vertex and index buffers both derive from IUnknown, so one release serves either kind.
    if (auto* object = Object<IUnknown>(buffer))
        object->Release();
}

Device3DHandle Platform_Win32_3D_D3D9::CreateTexture(const uint32_t* pixels, int width, int height)
{
    IDirect3DTexture9* texture = nullptr;
    // A level count of 0 gives no texture.
    int levels = MipChain::GetLevelCount(width, height);
    if (!device_ || levels == 0 ||
        FAILED(device_->CreateTexture(static_cast<UINT>(width),
                                      static_cast<UINT>(height),
                                      static_cast<UINT>(levels),
                                      0,
                                      D3DFMT_A8R8G8B8,
                                      D3DPOOL_MANAGED,
                                      &texture,
                                      nullptr)))
        return 0;
    // Fills every mip level at creation; with null pixels nothing is written and the new texture
    // keeps whatever it was created with.
    UploadTexture(Handle(texture), pixels, width, height);
    return Handle(texture);
}

void Platform_Win32_3D_D3D9::UploadTexture(Device3DHandle texture, const uint32_t* pixels, int width,
                                           int height)
{
    auto* object = Object<IDirect3DTexture9>(texture);
    if (!object || !pixels)
        return;
    // The lambda passes back whether the level was written.
    MipChain::ForEachLevel(pixels, width, height, [object](int level, const uint32_t* data, int w, int h) {
        return WriteLevel(object, static_cast<UINT>(level), data, w, h);
    });
}

void Platform_Win32_3D_D3D9::DeleteTexture(Device3DHandle texture)
{
    if (auto* object = Object<IDirect3DTexture9>(texture))
        object->Release();
}

void Platform_Win32_3D_D3D9::ApplyTransformsAndLights(const Device3DState& state)
{
    SetTransform(device_, D3DTS_WORLD, state.world);
    SetTransform(device_, D3DTS_VIEW, state.view);
    SetTransform(device_, D3DTS_PROJECTION, state.projection);
    device_->SetRenderState(D3DRS_AMBIENT, state.ambientColor);
    // Every slot up to kMaxLights is switched on or off at each draw, so a light turned off in the
    // state goes off on the device; only enabled lights have their parameters sent.
    for (int i = 0; i < Device3DState::kMaxLights; ++i) {
        const Device3DLight& light = state.lights[i];
        if (light.enabled) {
            D3DLIGHT9 d3dLight;
            std::memset(&d3dLight, 0, sizeof(d3dLight));
            // Lights are always directional; position, range and attenuation stay zero from the
            // memset.
            d3dLight.Type = D3DLIGHT_DIRECTIONAL;
            d3dLight.Diffuse = Color(light.color[0], light.color[1], light.color[2], 1.0f);
            d3dLight.Specular = d3dLight.Diffuse;
            d3dLight.Direction = {light.direction[0], light.direction[1], light.direction[2]};
            device_->SetLight(static_cast<DWORD>(i), &d3dLight);
        }
        device_->LightEnable(static_cast<DWORD>(i), light.enabled ? TRUE : FALSE);
    }
    device_->SetRenderState(D3DRS_LIGHTING, state.lighting ? TRUE : FALSE);
}

// Stage 0 colours the triangles; without a texture there, they take the
// lit vertex colour alone.
void Platform_Win32_3D_D3D9::ApplyTextures(const Device3DState& state)
{
    // A null handle becomes a null texture, which leaves the stage unbound.
    for (int stage = 0; stage < Device3DState::kStages; ++stage)
        device_->SetTexture(static_cast<DWORD>(stage), Object<IDirect3DTexture9>(state.textures[stage]));
    // With a texture, a texel of 0.5 times a lit colour of 0.8 gives 0.4; without one, stage 0
    // passes the lit colour through.
    DWORD operation = state.textures[0] ? D3DTOP_MODULATE : D3DTOP_SELECTARG2;
    device_->SetTextureStageState(0, D3DTSS_COLOROP, operation);
    device_->SetTextureStageState(0, D3DTSS_ALPHAOP, operation);
}

bool Platform_Win32_3D_D3D9::PrepareDraw(const Device3DState& state)
{
    // No draw happens outside a scene or without a vertex buffer.
    if (!inScene_ || !state.vertexBuffer)
        return false;
    // The stride comes from the state's format, which must match the format the buffer was made
    // with.
    device_->SetFVF(FlexibleVertexFormat(state.vertexFormat));
    device_->SetStreamSource(0,
                             Object<IDirect3DVertexBuffer9>(state.vertexBuffer),
                             0,
                             static_cast<UINT>(VertexFormat::GetSize(state.vertexFormat)));
    ApplyTextures(state);
    ApplyTransformsAndLights(state);
    device_->SetRenderState(D3DRS_ZENABLE, state.depthTest ? D3DZB_TRUE : D3DZB_FALSE);
    device_->SetRenderState(D3DRS_ZWRITEENABLE, state.depthWrite ? TRUE : FALSE);
    return true;
}

void Platform_Win32_3D_D3D9::DrawTriangles(const Device3DState& state, int firstVertex, int vertexCount)
{
    // Whole triangles only: 8 vertices draw 2 triangles, and fewer than 3 draw nothing.
    if (vertexCount >= 3 && PrepareDraw(state))
        device_->DrawPrimitive(
            D3DPT_TRIANGLELIST, static_cast<UINT>(firstVertex), static_cast<UINT>(vertexCount / 3));
}

void Platform_Win32_3D_D3D9::DrawIndexedTriangles(const Device3DState& state, int baseVertex, int vertexCount,
                                                  int firstIndex, int indexCount)
{
    if (indexCount < 3 || !state.indexBuffer || !PrepareDraw(state))
        return;
    device_->SetIndices(Object<IDirect3DIndexBuffer9>(state.indexBuffer));
    // baseVertex is added to every index; the indices must fall between 0 and vertexCount - 1 past
    // it, and 7 indices draw 2 triangles.
    device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST,
                                  baseVertex,
                                  0,
                                  static_cast<UINT>(vertexCount),
                                  static_cast<UINT>(firstIndex),
                                  static_cast<UINT>(indexCount / 3));
}
