// Every fixed name the game uses: tags, layers, preference keys, pool keys, UI object names,
// animator triggers and sound names. Stored data and scenes rely on these exact values.
#pragma once

#include <cstdint>

// The members are inline compile-time constants, so the header can be included anywhere without a
// source file of its own. Each string is a plain character pointer: == between two of them
// compares addresses, not text, so convert one side to std::string before comparing. Several
// members share one text, so the text alone does not tell which constant was meant.
struct NameCode {
    // Tags
    static constexpr const char* Player = "Player";
    static constexpr const char* TagFood = "Food";
    static constexpr const char* FinishLine = "FinishLine";
    static constexpr const char* End = "End";

    // Layers. 7..15 are one contiguous range: a stuck item's layer minus LayerPlayer is the
    // index of its outer container, and one layer up is one container further out.
    static constexpr int32_t LayerDefault = 0;
    static constexpr int32_t LayerTransparentFX = 1;
    static constexpr int32_t LayerIgnoreRaycast = 2;
    static constexpr int32_t LayerGround = 3;
    static constexpr int32_t LayerWater = 4;
    static constexpr int32_t LayerUI = 5;
    // Sits just below the container range: LayerFood - LayerPlayer is 6 - 7 = -1, so an object on
    // this layer must be kept out of the index arithmetic.
    static constexpr int32_t LayerFood = 6;
    // Base of the container arithmetic, giving index 0. Moving it means moving the eight outer
    // layers by the same amount.
    static constexpr int32_t LayerPlayer = 7;
    // The number in each LayerOuter name equals the index it yields: 8 - 7 = 1 here, and 15 - 7 =
    // 8 for LayerOuter8.
    static constexpr int32_t LayerOuter1 = 8;
    static constexpr int32_t LayerOuter2 = 9;
    static constexpr int32_t LayerOuter3 = 10;
    static constexpr int32_t LayerOuter4 = 11;
    static constexpr int32_t LayerOuter5 = 12;
    static constexpr int32_t LayerOuter6 = 13;
    static constexpr int32_t LayerOuter7 = 14;
    // Last layer of the range. One step further out would be 16, which is LayerFall, so code that
    // climbs a layer at a time has to stop here.
    static constexpr int32_t LayerOuter8 = 15;
    static constexpr int32_t LayerFall = 16;
    static constexpr int32_t LayerWall = 17; // invisible track-side walls; named "Wall"

    // Preference keys
    static constexpr const char* LevelNum = "LevelNum";
    // Read as an integer that defaults to 0, so a player without stored data starts with no money.
    // AutoPlayer takes it as the budget for upgrades.
    static constexpr const char* TotalMoney = "TotalMoney";
    static constexpr const char* InitScale = "InitScale";
    static constexpr const char* InitAdsorbNum = "InitAdsorbNum";
    static constexpr const char* InitMulIncome = "InitMulIncome";
    // The three grade keys default to 1 where AutoPlayer reads them, and an upgrade costs
    // kPricePerGrade times the grade: an unset key costs one unit, grade 3 costs three. Reading
    // with a default of 0 would make the first upgrade free.
    static constexpr const char* ScaleGrade = "ScaleGrade";
    static constexpr const char* AdsorbNumGrade = "AdsorbNumGrade";
    static constexpr const char* MulIncomeGrade = "MulIncomeGrade";
    // The stored key is "leveNo", not the member's name, and it is separate from LevelNum.
    // FuncManager::ResetLevel writes 1 here and leaves the value under LevelNum alone.
    static constexpr const char* PreleveNo = "leveNo";
    static constexpr const char* PreData = "Data";
    static constexpr const char* PreSound = "sound";
    static constexpr const char* PreVibrator = "vibrator";
    static constexpr const char* PreCameraTarget = "CameraTarget";

    // Pool keys
    static constexpr const char* PoolUIMoney = "UIMoney";
    static constexpr const char* PoolUIFallMoney = "UIFallMoney";
    // Differs from SoundCoin only in the capital letter; string keys compare case-sensitively, so
    // the two are not interchangeable.
    static constexpr const char* PoolCoin = "Coin";
    static constexpr const char* PoolUICoin = "UICoin";
    static constexpr const char* PoolMoney = "Money";

    // UI and scene object names
    static constexpr const char* UISettingBtn = "SettingBtn";
    static constexpr const char* UISound = "S-On-OFF";
    static constexpr const char* UIVibrator = "V-On-OFF";
    // Object names are matched by exact text in SearchUtils, so this spelling has to change in the
    // scenes and here together or the look-up finds nothing.
    static constexpr const char* LevelMessageParant = "LevelMessageParant";
    static constexpr const char* UIProcess = "Process";
    static constexpr const char* UIUpgradeBtn = "UpgradeBtn";
    static constexpr const char* UICloseBtn = "CloseBtn";
    static constexpr const char* UINeedGoodsTips = "NeedGoodsTips";
    static constexpr const char* UIGoodsIcon = "GoodsIcon";
    static constexpr const char* UIGoodsCount = "GoodsCount";
    static constexpr const char* UICoinCount = "CoinCount";
    static constexpr const char* UIMilkCount = "MilkCount";
    static constexpr const char* UIMoneyIcon = "MoneyIcon";
    static constexpr const char* UIMoneyCount = "MoneyCount";
    // Same text as SCount further down; changing one does not change the other.
    static constexpr const char* UICount = "Count";
    static constexpr const char* UIImage = "Image";
    static constexpr const char* UIImgTips = "ImgTips";
    static constexpr const char* UITextTips = "TextTips";
    // Same text as UICloseBtn. A SearchUtils look-up returns the first match in hierarchy order,
    // so start it from the panel concerned, not from a root above several panels.
    static constexpr const char* ShopPan_CloseBtn = "CloseBtn";
    static constexpr const char* ShopPan_SpeedBtn = "Speed_Btn";
    // The text ends in "_Btn" although the member name does not, and the underscore is part of the
    // object name.
    static constexpr const char* ShopPan_Capacity = "Capacity_Btn";
    static constexpr const char* ShopPan_Tools = "Tools_Btn";
    static constexpr const char* ObjWSJoystick = "WSJoystick";
    static constexpr const char* Scene_Excessive = "ExcessiveScene";

    // Animator triggers and parameters
    static constexpr const char* HappyAnim = "Happy";
    static constexpr const char* SickAnim = "Sick";
    static constexpr const char* CryingAnim = "Crying";
    static constexpr const char* AWalk = "Walk";
    static constexpr const char* ASite = "Site";
    static constexpr const char* ASleep = "Sleep";
    static constexpr const char* ARun = "Run";
    static constexpr const char* AFly = "Fly";
    static constexpr const char* ASpeed = "Speed";
    static constexpr const char* ACarryState = "CarryState";

    // Sound names
    static constexpr const char* SoundCoin = "coin";
    static constexpr const char* SoundEngine = "engine";
    static constexpr const char* SoundPickup = "pickup";
    static constexpr const char* SoundRecycle = "recycle";
    static constexpr const char* SoundSmash = "smash";
    static constexpr const char* SoundUpgrade = "upgrade";
    static constexpr const char* SoundGlassbreak = "glassbreak";
    static constexpr const char* SoundGarageband = "Garageband";

    // Analytics and shop names kept for stored data and scenes that still carry them
    static constexpr const char* GADefault_Enable = "Enable";
    // Same text as GADefault_Enable, kept as a second constant; stored data cannot tell which of
    // the two wrote it.
    static constexpr const char* GAEnable = "Enable";
    static constexpr const char* GADisable = "Disable";
    static constexpr const char* GAKeyAIWorker = "Worker";
    static constexpr const char* GAKeyOtherPrice = "OtherPrice";
    static constexpr const char* GAKeyAICornFarmer = "CornFarmer";
    static constexpr const char* GAProNavigationManager = "NavigationManager";
    static constexpr const char* PIsEnable = "IsEnable";
    static constexpr const char* PCost = "Cost";
    static constexpr const char* PStep = "Step";
    static constexpr const char* PGA = "GA";
    static constexpr const char* SMelt = "Melt";
    static constexpr const char* SShatter = "Shatter";
    static constexpr const char* SSum = "Sum";
    static constexpr const char* SCount = "Count";
};

// EventCenter takes names as plain strings and ignores an unknown one without a message. Using
// these constants for both adding and triggering turns a misspelling into a compile error instead
// of an event that never arrives.
struct EventCode {
    static constexpr const char* Win = "Win";
    static constexpr const char* FoodNearPlayer = "FoodNearPlayer";
};
