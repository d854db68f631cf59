// Runs first, in the page's head: the form of Chinese the page shows,
// chosen from the browser's languages before the window is parsed. The
// document's lang names it; the style sheet picks the form's faces by it,
// early.js the form's texts, and kelvane.js hands it to the module. The
// build writes this into index.html.
//
// The rule is calc::formOf's, which the page's test holds this one to: the
// first Chinese language decides. A script subtag says the script;
// Traditional is Hong Kong's form in Hong Kong and Macau and Taiwan's
// elsewhere. Without a script the region decides: Taiwan, Hong Kong and
// Macau read Traditional, every other region Simplified. Languages that
// name no Chinese: Simplified.
function kelvaneFormOf(languages) {
  for (const language of languages) {
    const [first, ...rest] = language.split(/[.@]/)[0].toLowerCase().split(/[-_]/);
    if (first !== 'zh') continue;
    let script = '';
    let region = '';
    rest.forEach((subtag, i) => {
      if (i === 0 && subtag.length === 4) script = subtag;
      else if (!region && (subtag.length === 2 || (subtag.length === 3 && /^[0-9]/.test(subtag)))) region = subtag;
    });
    const traditional = script === 'hant' || (!script && ['tw', 'hk', 'mo'].includes(region));
    if (!traditional) return 'zh-Hans-CN';
    return ['hk', 'mo'].includes(region) ? 'zh-Hant-HK' : 'zh-Hant-TW';
  }
  return 'zh-Hans-CN';
}
document.documentElement.lang = kelvaneFormOf(navigator.languages ?? []);
// Each Traditional form has its own manifest, named after its tag: the
// name and description a phone's home screen shows, in the form.
if (document.documentElement.lang !== 'zh-Hans-CN') {
  document.querySelector('link[rel="manifest"]').href = `manifest.${document.documentElement.lang}.webmanifest`;
}
