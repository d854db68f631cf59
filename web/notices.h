#pragma once

// What the page says of itself, beyond the tables: its description, and
// its notices where the module, and so its texts, are out of reach. Each
// in the three forms, as every text a user reads.
#include "calc/words.h"

namespace web {

inline constexpr calc::Words kDescription {
    "Kelvane：扬声器与扩声计算器，算最大声压级、声压级衰减、电平换算、限幅器阈值和欧姆定律，离线也能用。",
    "Kelvane：揚聲器與擴聲計算器，算最大聲壓級、聲壓級衰減、電平換算、限幅器閾值和歐姆定律，離線也能用。",
    "Kelvane：揚聲器與擴聲計算器，算最大聲壓級、聲壓級衰減、電平換算、限幅器閾值和歐姆定律，離線也能用。"};

// core.wasm did not load, or did not compile.
inline constexpr calc::Words kModuleMissing {"Kelvane 的计算模块未能加载，无法计算。请检查网络连接后刷新页面。",
    "Kelvane 的計算模組未能載入，無法計算。請檢查網路連線後重新整理頁面。",
    "Kelvane 的計算模塊未能加載，無法計算。請檢查網絡連接後刷新頁面。"};

// The browser has no WebAssembly.
inline constexpr calc::Words kNoWebAssembly {"此浏览器不支持 WebAssembly，Kelvane 无法计算。请换用较新的浏览器。",
    "此瀏覽器不支援 WebAssembly，Kelvane 無法計算。請換用較新的瀏覽器。",
    "此瀏覽器不支持 WebAssembly，Kelvane 無法計算。請換用較新的瀏覽器。"};

} // namespace web
