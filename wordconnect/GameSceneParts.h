#pragma once
// Entry points for the Main_Grid scene builder (menus engineer): the word-connect controller,
// the play screen's content, the coin display, the core popups and the script-mode state.
//
// Build order: inside a scene build (Engine::SceneManager builds scenes whole, so every Awake
// waits until the tree exists) any order works. Outside one, build the screen, the coin display
// and the popups first, then CreateGameController; a screen built later is wired on the spot.
//
// Object paths for scripts (below the objects handed in):
//   game screen:  WordBoard/WordBoardGrid/board_container/cell_R_C/WordBoardCell(Clone)
//                 WordBoard/WordBoardList/board_container/column_J/word_K/cell_K_I/WordBoardCell(Clone)
//                 LetterWheel/Letter0 .. LetterN-1 (index = position in the level's letters)
//                 ShuffleButton, HintButton, MultiHintButton, TargetHintButton (each with Price, Icon)
//                 ExtraWords/Count, SelectedLetters/Container/Text, HintSelectOverlay
//   coin display: CoinDisplay/CoinIcon, CoinDisplay/CoinsText
//   popups:       LevelCompletePopup/Card/PlayNextButton, LevelCompletePopup/Card/BackButton,
//                 NotEnoughCoinsPopup/Card/OkButton
#include <nlohmann/json.hpp>

#include "platform/UI.h"
#include "wordconnect/GameController.h"

namespace WordConnect {

// The controller object under sceneRoot, with its catalogue and word file from
// Engine::Application::assetsPath() + "/wordconnect" and every setting at its Part default.
GameController* CreateGameController(Engine::GameObject* sceneRoot);

// The play screen's content inside the given full-screen object: boards, selected letters,
// the letter wheel with its line, shuffle, the three hint buttons with price labels, the
// extra-words counter and the target-hint overlay.
void BuildGameScreen(Engine::GameObject* screen);

// What the menus controller binds on the play screen (null when BuildGameScreen did not run).
struct GameScreenRefs {
    Engine::Text* hintPrice = nullptr;        // "HintButton/Price"
    Engine::Text* multiHintPrice = nullptr;   // "MultiHintButton/Price"
    Engine::Text* targetHintPrice = nullptr;  // "TargetHintButton/Price"
    Engine::Image* targetHintIcon = nullptr;  // "TargetHintButton/Icon": hintSelectIcon
    Engine::GameObject* hintSelectOverlay = nullptr;  // "HintSelectOverlay"
};
// Finds the bindings inside a screen built by BuildGameScreen.
GameScreenRefs GetGameScreenRefs(Engine::GameObject* screen);

// The CoinController display (gold coin icon and amount) for the top bar, as "CoinDisplay"
// under parent, plus a top-level canvas "CoinFlyLayer" in which flying coins move.
void BuildCoinDisplay(Engine::GameObject* parent);

// The "level_complete" (LevelCompletePopup) and "not_enough_coins" popups under popupRoot
// (the object carrying Corvane::PopupManager); built inactive and registered.
void BuildCorePopups(Engine::GameObject* popupRoot);

// The script mode's state of the word-connect game (coins, points, advert counter, next
// level, flags and the current level); the menus add the screen and the open popup.
nlohmann::ordered_json GameState();

}  // namespace WordConnect
