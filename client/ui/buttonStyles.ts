// The button looks shared by screens: the gold gradient, its dialog-action form and the quiet outline.
const disabledLook = 'disabled:cursor-not-allowed disabled:opacity-50';

export const goldGradientButton = `rounded-lg bg-linear-to-r from-primary to-light-gold text-black transition hover:shadow-lg hover:shadow-primary/20 ${disabledLook}`;

export const outlineButton = `rounded-lg border border-white/10 text-white/60 transition hover:border-white/20 ${disabledLook}`;

/** The main action at the foot of a detail dialog: gold, with an icon before its words. */
export const goldActionButton = `${goldGradientButton} flex items-center gap-2 px-4 py-2 text-sm font-bold`;
