// Test probe: what the page looked like when its window first became visible (or now, if it already was): the
// first screen's text drawn in faces already loaded, none still loading, on the page's own background.
if (document.visibilityState !== 'visible') {
  await new Promise((resolve) => document.addEventListener('visibilitychange', resolve, { once: true }));
}
const shown = (selector) => [...document.querySelectorAll(selector)].find((element) => element.checkVisibility());
const heading = shown('h1, h2');
const button = shown('button');
const drawnInItsFace = (element) => !!element && document.fonts.check(getComputedStyle(element).font, 'Wexly');
return JSON.stringify({
  path: location.pathname,
  heading: heading?.textContent.trim() ?? '',
  headingFaceLoaded: drawnInItsFace(heading),
  buttonFaceLoaded: drawnInItsFace(button),
  facesLoading: [...document.fonts].filter((face) => face.status === 'loading').map((face) => face.family),
  background: getComputedStyle(document.body).backgroundColor,
});
