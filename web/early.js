// Runs as the page is parsed, right after the window, before the module
// is ready: zooms the window to the screen for the first paint, and keeps
// every press of the window's buttons (and Return in a field) until the
// module, bound to the window, can answer them. The build writes this
// into index.html.
(() => {
  const form = document.getElementById('Form1');
  const coarse = matchMedia('(pointer: coarse)');

  // The whole window scaled to the screen, a phone's width or its height,
  // at most twice; not in the touch layout, which is laid out for the
  // screen. The screen is measured with the window at its present size,
  // which fits: unzoomed, a window wider than a narrow screen would widen
  // a phone's page first. The window's own size is its zoomed size over
  // its zoom.
  function fit() {
    if (coarse.matches) {
      form.style.zoom = '';
      return;
    }
    const zoom = parseFloat(form.style.zoom) || 1;
    const rect = form.getBoundingClientRect();
    const width = (document.documentElement.clientWidth - 16) / (rect.width / zoom);
    const height = (document.documentElement.clientHeight - 16) / (rect.height / zoom);
    form.style.zoom = String(Math.min(2, width, height));
  }

  const pending = [];
  const keep = (event) => {
    const target = event.target instanceof Element ? event.target : null;
    if (!target || !form.contains(target)) return;
    if (event.type === 'click') {
      const button = target.closest('button');
      if (button?.id) pending.push(button.id);
    } else if (event.key === 'Enter' && !event.isComposing && target.matches('input')) {
      const button = target.closest('fieldset')?.querySelector('button');
      if (button) {
        event.preventDefault();
        pending.push(button.id);
      }
    }
  };
  document.addEventListener('click', keep, true);
  document.addEventListener('keydown', keep, true);

  window.kelvaneEarly = {
    fit,
    // The presses so far, in order; from now on the module answers them.
    takePending() {
      document.removeEventListener('click', keep, true);
      document.removeEventListener('keydown', keep, true);
      return pending.splice(0);
    },
  };
  // The first fit, before the window is laid out, from its size as the
  // tables and kelvane.css give it: the client, the title bar (22 px), the
  // menu bar (20 px and its 1 px rule), the 1 px border. Measured first, it
  // would be laid out twice, unzoomed and zoomed, every caption shaped and
  // every font asked for at both sizes. The screen is measured with the
  // window out of the layout; the window, laid out once, is then measured
  // round the client, and fitted again if it came out another size (a menu
  // bar wider than the client). Borders are whole pixels: each may be up
  // to a pixel from its zoomed width.
  function fitUnlaidOut() {
    const client = form.querySelector('.client');
    const width = parseFloat(client?.style.width);
    const height = parseFloat(client?.style.height);
    if (coarse.matches || !(width > 0 && height > 0)) {
      fit();
      return;
    }
    // Round the client: the border's 1 px each side, above it the title
    // bar and the menu bar with its rule.
    const frame = {width: 2, height: 22 + 21 + 2};
    form.style.display = 'none';
    const room = [document.documentElement.clientWidth - 16, document.documentElement.clientHeight - 16];
    form.style.display = '';
    const zoom = Math.min(2, room[0] / (width + frame.width), room[1] / (height + frame.height));
    form.style.zoom = String(zoom);
    const outer = form.getBoundingClientRect();
    const inner = client.getBoundingClientRect();
    const slack = 3 * Math.max(1, zoom);
    if (Math.abs(outer.width - inner.width - frame.width * zoom) > slack
        || Math.abs(outer.height - inner.height - frame.height * zoom) > slack) fit();
  }

  if (form.firstChild) fitUnlaidOut();
  addEventListener('resize', fit);
  coarse.addEventListener('change', fit);
})();
