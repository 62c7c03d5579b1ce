// A screen whose code is fetched when its route is first shown, so the first screen paints
// without every feature's code; its placeholder stands in while the code arrives.
import { lazy, Suspense, useState, type ComponentType, type ReactNode } from 'react';

const preloads: (() => Promise<void>)[] = [];

/**
 * A thenable that has already settled: React.lazy reads it during the same render, so a screen
 * whose code is here draws at once instead of showing its placeholder for a frame.
 */
function settled<T>(value: T): Promise<T> {
  const thenable = { then: (onFulfilled: (value: T) => unknown) => onFulfilled(value) };
  return thenable as unknown as Promise<T>;
}

type LazyScreenOptions = {
  placeholder?: ReactNode;
  /**
   * Called when the screen's route is entered, before its code is at hand: begins the screen's first
   * request, and answers it.
   */
  onEnter?: () => Promise<unknown>;
};

export interface LazyScreenComponent<P extends object> {
  (props: P): ReactNode;
  /**
   * Begins what entering the route needs, its code and its first request, before anything draws;
   * settles once both are in.
   */
  enter(): Promise<unknown>;
}

export function lazyScreen<P extends object>(
  load: () => Promise<ComponentType<P>>,
  { placeholder = null, onEnter }: LazyScreenOptions = {},
): LazyScreenComponent<P> {
  let loaded: ComponentType<P> | undefined;
  let fetching: Promise<ComponentType<P>> | undefined;
  // One fetch of the code, however often it is asked for; a failed one may be asked for again.
  const fetchCode = () =>
    (fetching ??= load().then(
      (screen) => (loaded = screen),
      (error: unknown) => {
        fetching = undefined;
        throw error;
      },
    ));
  preloads.push(() => fetchCode().then(() => undefined));
  const Screen = lazy(() =>
    loaded ? settled({ default: loaded }) : fetchCode().then((screen) => ({ default: screen })),
  );
  function LazyScreen(props: P) {
    useState(() => onEnter?.());
    return (
      <Suspense fallback={placeholder}>
        <Screen {...props} />
      </Suspense>
    );
  }
  LazyScreen.enter = () => Promise.all([fetchCode(), onEnter?.()]);
  return LazyScreen;
}

/** Fetches the code of every screen, so that the routes not yet visited open without a wait. */
export function preloadScreens(): Promise<void> {
  return Promise.all(preloads.map((preload) => preload())).then(() => undefined);
}

let preloadAsked = false;

function whenShown(run: () => void) {
  if (document.visibilityState === 'visible') return run();
  document.addEventListener('visibilitychange', run, { once: true });
}

/** Resolves at the next idle moment, or with false once the page is gone (its document torn down). */
const nextIdle = () =>
  new Promise<boolean>((resolve) => {
    if (typeof window === 'undefined') return resolve(false);
    if (window.requestIdleCallback) window.requestIdleCallback(() => resolve(true));
    else window.setTimeout(() => resolve(true), 200);
  });

/**
 * Preloads the other screens once, when the page is shown, one screen per idle moment: compiling
 * all of them in one go would hold the main thread for a noticeable while just as the first
 * screen becomes usable. Asked for once the first screen has drawn its content: earlier, compiling
 * the other screens' code would delay that screen's own. Not while hidden either: the desktop
 * window stays hidden until its first screen is drawn, and fetching then only makes that wait longer.
 */
export function preloadScreensWhenIdle(): void {
  if (preloadAsked) return;
  preloadAsked = true;
  whenShown(async () => {
    for (const preload of preloads) {
      if (!(await nextIdle())) return;
      // A screen whose code cannot be fetched now is fetched when its route is entered.
      await preload().catch(() => undefined);
    }
  });
}
