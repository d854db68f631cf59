// The touch layout, for a finger rather than a mouse (phones, tablets):
// kelvane.css lays the window out for it under (pointer: coarse), in one
// column with large targets; here is what the page does differently there.
// It is the same window, built from the same tables with the same ids.
export const coarse = matchMedia('(pointer: coarse)');
export const touching = () => coarse.matches;

// The menu bar becomes the list of every command, always open, grouped
// under the headings' captions: one tap reaches any calculator. The
// headings are then captions, not buttons.
export function followPointer({form, menubar, headings, refit}) {
  const apply = () => {
    const touch = touching();
    menubar.setAttribute('role', touch ? 'navigation' : 'menubar');
    for (const {button, menu} of headings) {
      button.disabled = touch;
      if (touch) button.setAttribute('aria-hidden', 'true'); else button.removeAttribute('aria-hidden');
      button.setAttribute('aria-expanded', 'false');
      menu.hidden = !touch;
      menu.style.left = '';
    }
    refit();
  };
  apply();
  coarse.addEventListener('change', apply);
  pinWhereRoom(menubar);
  // A calculation brings its results into view: on a small screen they may
  // be under the keyboard or below the bottom edge. They stand just above
  // the button.
  for (const button of form.querySelectorAll('button.control')) {
    button.addEventListener('click', () => {
      if (touching()) button.scrollIntoView({block: 'nearest'});
    });
  }
}

// Held upright, the list stays at the top of the screen as the panel
// scrolls under it, so that any calculator is one tap away from the
// results too; but only where it takes at most two fifths of the screen's
// height. On a shorter screen, or with a larger font, it scrolls away with
// the page: pinned, it would leave the field being typed in too little room
// beside the keypad. (Held sideways, the list stands beside the panel.) A
// field the focus moves to is scrolled to below the pinned list, not under it.
function pinWhereRoom(menubar) {
  const upright = matchMedia('(orientation: portrait)');
  const pin = () => {
    const pinned = touching() && upright.matches && menubar.offsetHeight <= 0.4 * innerHeight;
    menubar.classList.toggle('pinned', pinned);
    document.documentElement.style.scrollPaddingTop = pinned ? `${menubar.offsetHeight}px` : '';
  };
  pin();
  // The screen's height, or the list's own (which a change of pointer or
  // of orientation changes too).
  addEventListener('resize', pin);
  new ResizeObserver(pin).observe(menubar);
}
