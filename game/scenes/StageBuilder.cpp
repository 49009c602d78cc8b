#include "game/scenes/StageBuilder.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/StaticBlockGrid.h"
#include "engine/render/AnimationController.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SpriteSheet.h"
#include "game/flow/Define.h"
#include "game/play/DiamondBehaviour.h"
#include "game/play/NeedleBehaviour.h"
#include "game/play/TriggerCamerasBehaviour.h"
#include "game/play/TriggerDoorsBehaviour.h"
#include "game/play/TriggerTileBehaviour.h"
#include "game/scenes/SceneParts.h"
#include "game/scenes/StagePainter.h"
#include "game/stage/StageDataMaster.h"
#include "game/stage/StageManager.h"
#include "game/stage/StagePieceLibrary.h"
#include "game/view/AnimStateChangeBehaviour.h"

namespace {

using Cell = StagePiece::Cell;
using WallTextures = std::map<std::string, TextureHandle>;  // a band of each look's back wall
using LevelsOfPieces = std::map<std::pair<int, int>, std::vector<int>>;  // by category and number
constexpr int kTexelsPerUnit = 8;
constexpr const char* kStageSheet = "Sprites/stage";
constexpr const char* kWallSheet = "Sprites/wall";
// Rows the tallest game area shows above the character: half of 40 units, and the camera
// centre 5 units above it.
constexpr int kRowsInSightAbove = 25;
constexpr int kWallBandRows = 8;  // rows of a back wall's shared texture

// Copies a sprite's texels into `image` with their top-left corner at (x, y).
void Stamp(Image& image, const Sprite& sprite, int x, int y) {
    const Image& from = sprite.texture->image();
    for (int row = 0; row < sprite.rect.h; ++row) {
        for (int col = 0; col < sprite.rect.w; ++col) {
            const std::uint8_t* p = from.Pixel(sprite.rect.x + col, sprite.rect.y + row);
            if (p[3] == 0) continue;
            std::uint8_t* q = image.Pixel(x + col, y + row);
            for (int c = 0; c < 4; ++c) q[c] = p[c];
        }
    }
}

// The blocks and needles of a piece as one picture.
Image PaintFront(const StagePiece& piece, const Sprite& block, const Sprite& needle) {
    Image image(StagePiece::kWidth * kTexelsPerUnit, piece.rows() * kTexelsPerUnit);
    for (int row = 0; row < piece.rows(); ++row) {
        for (int col = 0; col < StagePiece::kWidth; ++col) {
            const Cell c = piece.At(col, row);
            if (c == Cell::Block) Stamp(image, block, col * kTexelsPerUnit, row * kTexelsPerUnit);
            if (c == Cell::Needle) Stamp(image, needle, col * kTexelsPerUnit, row * kTexelsPerUnit);
        }
    }
    return image;
}

// The blocks and needles of a piece as one picture, hung so that it covers the grid; painted
// when first drawn, or ahead (StagePainter). Returns its texture.
TextureHandle HangFront(GameObject& root, const StagePiece& piece) {
    const SpriteHandle block = SpriteSheets::Frame(kStageSheet, "block_" + piece.look());
    const SpriteHandle needle = SpriteSheets::Frame(kStageSheet, "needle");
    const int width = StagePiece::kWidth * kTexelsPerUnit;
    const int height = piece.rows() * kTexelsPerUnit;
    const float top = static_cast<float>(piece.startRow() + 1);  // grid top above the start point
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = std::make_shared<Texture>(
        width, height, [piece, block, needle] { return PaintFront(piece, *block, *needle); }, "piece");
    sprite->rect = {0, 0, width, height};
    sprite->pixelsPerUnit = kTexelsPerUnit;
    sprite->pivot = {0.5f, 1.0f - top / static_cast<float>(piece.rows())};
    GameObject& front = root.scene()->CreateObject("Front", &root);
    front.transform().localPosition({0.0f, 0.0f, Define::Z_ORDER_MAIN_STAGE_BLOCKS});
    auto& renderer = front.AddComponent<SpriteRenderer>();
    renderer.sprite = sprite;
    renderer.isStatic = true;
    return sprite->texture;
}

// A band of a look's back wall: its tile repeated over the piece's width and kWallBandRows + 1
// rows, made once per look and shared by its pieces. Bands are stacked kWallBandRows apart, so
// that each overlaps the next by a row and no pixel between them is left uncovered when a unit
// is not a whole number of pixels.
TextureHandle WallBand(const Sprite& tile, const std::string& look, WallTextures& walls) {
    TextureHandle& texture = walls[look];
    if (texture) return texture;
    Image image(StagePiece::kWidth * kTexelsPerUnit, (kWallBandRows + 1) * kTexelsPerUnit);
    for (int row = 0; row <= kWallBandRows; ++row) {
        for (int col = 0; col < StagePiece::kWidth; ++col) Stamp(image, tile, col * kTexelsPerUnit, row * kTexelsPerUnit);
    }
    texture = std::make_shared<Texture>(std::move(image), "wall_" + look);
    return texture;
}

// The look's back wall (`wall_<look>` of the wall sheet) behind the whole piece and the rows
// above it that the tallest game area shows over the start point, as bands of the shared
// texture stacked from the top; none without that frame. The blocks are opaque, so the wall
// shows in the open cells only.
void HangBackWall(GameObject& root, const StagePiece& piece, WallTextures& walls) {
    const SpriteHandle tile = SpriteSheets::Load(kWallSheet)->Frame("wall_" + piece.look());
    if (!tile) return;
    const TextureHandle band = WallBand(*tile, piece.look(), walls);
    const int above = std::max(0, kRowsInSightAbove - piece.startRow());  // rows over the grid's top
    const int rows = above + piece.rows();
    const float top = static_cast<float>(above + piece.startRow() + 1);  // the wall's top above the start point
    for (int first = 0; first < rows; first += kWallBandRows) {
        auto sprite = std::make_shared<Sprite>();
        sprite->texture = band;
        sprite->rect = {0, 0, StagePiece::kWidth * kTexelsPerUnit, std::min(kWallBandRows + 1, rows - first) * kTexelsPerUnit};
        sprite->pixelsPerUnit = kTexelsPerUnit;
        sprite->pivot = {0.5f, 1.0f};  // hung by its top edge
        GameObject& back = root.scene()->CreateObject("BackWall", &root);
        back.transform().localPosition({0.0f, top - static_cast<float>(first), Define::Z_ORDER_MAIN_STAGE_BACK_WALL});
        auto& renderer = back.AddComponent<SpriteRenderer>();
        renderer.sprite = sprite;
        renderer.isStatic = true;
    }
}

// Calls `fn(firstColumn, row, length)` for every horizontal run of `kind` cells.
template <class Fn>
void ForEachRun(const StagePiece& piece, Cell kind, Fn fn) {
    for (int row = 0; row < piece.rows(); ++row) {
        for (int col = 0; col < StagePiece::kWidth;) {
            if (piece.At(col, row) != kind) {
                ++col;
                continue;
            }
            int end = col;
            while (end < StagePiece::kWidth && piece.At(end, row) == kind) ++end;
            fn(col, row, end - col);
            col = end;
        }
    }
}

// An object centred on a run of cells, with a trigger box of the run's size.
GameObject& RunObject(Scene& scene, GameObject& root, const StagePiece& piece, const char* name, int col, int row,
                      int length, Vec2 boxSize, float z) {
    GameObject& o = scene.CreateObject(name, &root);
    const Vec2 corner = piece.CellOffset(col, row);
    o.transform().localPosition({corner.x + length * 0.5f, corner.y + 0.5f, z});
    BoxCollider2D::Def box;
    box.size = boxSize;
    box.isTrigger = true;
    o.AddComponent<BoxCollider2D>(box);
    return o;
}

void AddTriggers(Scene& scene, GameObject& root, const StagePiece& piece) {
    ForEachRun(piece, Cell::Needle, [&](int col, int row, int n) {
        GameObject& o = RunObject(scene, root, piece, "Needles", col, row, n, {n - 0.2f, 0.5f}, Define::Z_ORDER_MAIN_STAGE_NEEDLES);
        o.GetComponent<BoxCollider2D>()->offset({0.0f, -0.25f});
        o.AddComponent<NeedleBehaviour>();
    });
    const auto trigger = [&](Cell kind, const char* name, auto addBehaviour) {
        ForEachRun(piece, kind, [&](int col, int row, int n) {
            GameObject& o = RunObject(scene, root, piece, name, col, row, n, {static_cast<float>(n), 1.0f}, Define::Z_ORDER_MAIN_STAGE_TRIGGER);
            addBehaviour(o);
            auto& tile = o.AddComponent<SpriteRenderer>();
            tile.sprite = SpriteSheets::Frame(kStageSheet, "trigger");
            tile.transform().localScale({static_cast<float>(n), 1.0f, 1.0f});
            o.AddComponent<TriggerTileBehaviour>();
        });
    };
    trigger(Cell::CameraTrigger, "CameraTrigger", [](GameObject& o) { o.AddComponent<TriggerCamerasBehaviour>(); });
    trigger(Cell::DoorTrigger, "DoorTrigger", [](GameObject& o) { o.AddComponent<TriggerDoorsBehaviour>(); });
    ForEachRun(piece, Cell::TriggerTile, [&](int col, int row, int n) {
        GameObject& o = scene.CreateObject("MarkerTile", &root);
        const Vec2 corner = piece.CellOffset(col, row);
        o.transform().localPosition({corner.x + n * 0.5f, corner.y + 0.5f, Define::Z_ORDER_MAIN_STAGE_TRIGGER});
        o.transform().localScale({static_cast<float>(n), 1.0f, 1.0f});
        o.AddComponent<SpriteRenderer>().sprite = SpriteSheets::Frame(kStageSheet, "trigger");
        o.AddComponent<TriggerTileBehaviour>();
    });
}

// A look's own decoration (`deco_<look>`) is drawn as it is; a look without one gets the
// animated twinkle of `deco_0`.
void AddDecorations(Scene& scene, GameObject& root, const StagePiece& piece) {
    const SpriteHandle own = SpriteSheets::Load(kStageSheet)->Frame("deco_" + piece.look());
    const auto controller = own ? nullptr : AnimationController::Load("Animations/decoration");
    ForEachRun(piece, Cell::Decoration, [&](int col, int row, int n) {
        for (int i = 0; i < n; ++i) {
            GameObject& o = scene.CreateObject("Decoration", &root);
            const Vec2 corner = piece.CellOffset(col + i, row);
            o.transform().localPosition({corner.x + 0.5f, corner.y + 0.5f, Define::Z_ORDER_MAIN_STAGE_BACK_DECO_A});
            if (own) {
                o.AddComponent<SpriteRenderer>().sprite = own;
                continue;
            }
            o.AddComponent<SpriteRenderer>().sprite = SpriteSheets::Frame(kStageSheet, "deco_0");
            o.AddComponent<Animator>(controller);
            o.AddComponent<AnimStateChangeBehaviour>().frequency = 3;
        }
    });
}

void AddBlocks(Scene& scene, GameObject& root, const StagePiece& piece) {
    std::vector<StaticBlockGrid::Cell> cells;
    for (int row = 0; row < piece.rows(); ++row) {
        for (int col = 0; col < StagePiece::kWidth; ++col) {
            if (piece.At(col, row) != Cell::Block) continue;
            const Vec2 corner = piece.CellOffset(col, row);
            cells.push_back({static_cast<int>(corner.x), static_cast<int>(corner.y)});
        }
    }
    GameObject& blocks = scene.CreateObject("Blocks", &root);
    blocks.transform().localPosition({0.5f, 0.5f, 0.0f});  // cells are centred on whole units
    blocks.AddComponent<StaticBlockGrid>(std::move(cells));
}

// One piece under `parent`; pieces built with the same `walls` share their back walls' textures.
// `front` is set to the texture of its blocks and needles.
GameObject& Build(Scene& scene, const StagePiece& piece, GameObject& parent, WallTextures& walls, TextureHandle& front) {
    Vec2 at;
    StageManager::GridPos(piece.category(), piece.number(), at);
    GameObject& root = scene.CreateObject("Piece " + std::to_string(piece.category()) + " " + std::to_string(piece.number()), &parent);
    root.transform().localPosition({at.x, at.y, 0.0f});
    HangBackWall(root, piece, walls);
    front = HangFront(root, piece);
    AddBlocks(scene, root, piece);
    AddTriggers(scene, root, piece);
    AddDecorations(scene, root, piece);
    ForEachRun(piece, Cell::Diamond, [&](int col, int row, int n) {
        const Vec2 corner = piece.CellOffset(col, row);
        SceneParts::BuildDiamond(scene, root, {corner.x + n * 0.5f, corner.y + 0.5f}, static_cast<float>(n));
    });
    return root;
}

// The levels that go through each piece: a level's start piece and the piece of each of its
// depths, each level once, in order.
LevelsOfPieces LevelsThrough() {
    LevelsOfPieces levels;
    const int count = StageManager::Instance().GetMaxLevel();
    for (int level = 1; level <= count; ++level) levels[{StageManager::START, level}].push_back(level);
    std::vector<std::pair<int, const StageDataMaster::StageDataJsonLine*>> lines;
    for (const auto& [key, line] : StageDataMaster::Dic()) lines.emplace_back(key, &line);
    std::sort(lines.begin(), lines.end());
    for (const auto& [key, line] : lines) {
        std::vector<int>& of = levels[{line->category, line->number}];
        if (std::find(of.begin(), of.end(), line->level) == of.end()) of.push_back(line->level);
    }
    return levels;
}

}  // namespace

GameObject& StageBuilder::BuildPiece(Scene& scene, const StagePiece& piece, GameObject& parent) {
    WallTextures walls;
    TextureHandle front;
    return Build(scene, piece, parent, walls, front);
}

GameObject& StageBuilder::BuildAll(Scene& scene) {
    GameObject& stage = scene.CreateObject("Stage");
    auto& painter = stage.AddComponent<StagePainter>();
    const StagePieceLibrary& library = StagePieceLibrary::Instance();
    for (const std::string& error : library.errors()) Log::Error(error);
    const LevelsOfPieces levels = LevelsThrough();
    WallTextures walls;
    for (const auto& [key, piece] : library.pieces()) {
        TextureHandle front;
        Build(scene, piece, stage, walls, front);
        const auto it = levels.find(key);
        painter.Add({front, it == levels.end() ? std::vector<int>{} : it->second});
    }
    return stage;
}
