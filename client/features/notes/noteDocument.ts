// The open note as one document: its text and title, the service's copy they were started from (the
// base), the saves that move that base on, the changes made on other devices, and the user's choice
// when both sides changed it. The editor draws from its state and calls its methods.
import type { ChangeEvent } from '../../core/changes';
import { StaleWriteError } from '../../core/staleWrite';
import { NoteBody } from './noteBody';
import { JUST_NOW, updateBody } from './noteItems';
import { mergeTexts, mergeTitles } from './noteMerge';
import type { NoteItem } from './noteRecords';
import { createSaveQueue, type SaveQueue, type SaveState } from './saveQueue';
import { notesService } from './notesService';
import { copyOfItem, copyOfRecord, isNewer, readsTheSame, type ServiceCopy } from './serviceCopy';

export type ConflictChoice = 'both' | 'mine' | 'theirs';

export type DocumentState = {
  title: string;
  /** The service's copy the text was started from: its revision, and the merge base of a collision. */
  base: ServiceCopy;
  saveState: SaveState;
  /** The copy saved on another device while this one had unsaved edits; null when there is none. */
  conflict: ServiceCopy | null;
  /** When the note was last changed, as the header shows it. */
  edited: string;
};

type Draft = { title: string; content: string };

/** Takes the place of a save while the user has not yet chosen which version to keep. */
class HeldForChoice extends Error {
  constructor() {
    super('The save waits for a choice between the two versions');
  }
}

export class NoteDocument {
  readonly body: NoteBody;
  private readonly item: NoteItem;
  private state: DocumentState;
  private readonly listeners = new Set<() => void>();
  /** Each save sends the text as it is when its turn comes: a newer one replaces the waiting one anyway. */
  private readonly queue: SaveQueue<void>;
  private sending = false;
  /** The newest revision heard of from the stream and not yet read; 0 for none, Infinity for any. */
  private heard = 0;
  private reading: Promise<void> | null = null;
  private readonly savedListeners = new Set<(item: NoteItem) => void>();
  /** Whether someone is there to choose when the versions collide. */
  private seen = true;
  private closed = false;

  constructor(item: NoteItem) {
    this.item = item;
    this.body = new NoteBody(item.content);
    this.state = { title: item.title, base: copyOfItem(item), saveState: 'saved', conflict: null, edited: item.date };
    this.queue = createSaveQueue(
      () => this.send(),
      (saveState) => this.update({ saveState }),
    );
  }

  private get base(): ServiceCopy {
    return this.state.base;
  }

  subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };

  snapshot = (): DocumentState => this.state;

  /** Calls `listener` with the item the service holds after each save of this window lands. */
  onSaved(listener: (item: NoteItem) => void): () => void {
    this.savedListeners.add(listener);
    return () => this.savedListeners.delete(listener);
  }

  setTitle(title: string) {
    this.update({ title });
  }

  /** Whether the service may not hold what is shown: a save under way or failed, or a choice waiting. */
  unsaved(): boolean {
    return this.state.saveState !== 'saved' || this.state.conflict !== null;
  }

  /** Saves what is shown, after any save under way; nothing goes out while a choice is waiting. */
  save(): Promise<void> {
    if (this.closed || this.state.conflict) return Promise.resolve();
    if (!this.sending && readsTheSame(this.draft(), this.base)) return Promise.resolve();
    return this.queue.save();
  }

  /** Resolves when no save is under way or waiting. */
  idle(): Promise<void> {
    return this.queue.idle();
  }

  /**
   * The last save as the page goes away; false when it could not go (too large, or a choice is
   * waiting), so that the browser asks the user before leaving.
   */
  leave(): boolean {
    if (this.state.conflict) return false;
    const draft = this.draft();
    if (!this.sending && readsTheSame(draft, this.base)) return true;
    // A save under way that lands raises the revision by one, and this one comes after it.
    const ifMatch = this.base.revision === null ? undefined : this.base.revision + (this.sending ? 1 : 0);
    return notesService.updateNoteOnLeave(this.item.id, this.request(draft), ifMatch);
  }

  /** The note is being deleted: nothing more is saved; resolves once the last save has landed. */
  close(): Promise<void> {
    this.closed = true;
    return this.queue.idle();
  }

  /** The editor is on screen (true) or gone (false); a collision nobody can see keeps both versions. */
  setSeen(seen: boolean) {
    this.seen = seen;
    if (!seen && this.state.conflict) this.choose('both');
  }

  /** A change told by the stream: a newer copy of this note is read, after any save under way lands. */
  remoteChanged(event: ChangeEvent) {
    if (event.kind === 'resync') return this.read(Infinity);
    if (event.kind !== 'note' || event.id !== this.item.id || event.op === 'deleted') return;
    if (isNewer({ revision: event.revision }, this.base)) this.read(event.revision);
  }

  choose(choice: ConflictChoice) {
    const theirs = this.state.conflict;
    if (!theirs) return;
    const base = this.base;
    if (choice === 'theirs') {
      this.body.setText(theirs.content);
      const saveState = this.sending ? this.state.saveState : 'saved';
      this.update({ base: theirs, conflict: null, title: theirs.title, saveState, edited: JUST_NOW });
      return;
    }
    let title = this.state.title;
    if (choice === 'both') {
      this.body.setText(mergeTexts(base.content, this.body.text(), theirs.content));
      title = mergeTitles(base.title, title, theirs.title);
    }
    this.update({ base: theirs, conflict: null, title });
    void this.save();
  }

  private draft(): Draft {
    return { title: this.state.title, content: this.body.text() };
  }

  private request(draft: Draft) {
    return updateBody({ ...this.item, ...draft, collection: this.base.collection });
  }

  private async send(): Promise<void> {
    // A second try when a refusal only told of a change that leaves the text as it was.
    for (let attempt = 0; attempt < 2; attempt += 1) {
      if (this.state.conflict) throw new HeldForChoice();
      const draft = this.draft();
      if (readsTheSame(draft, this.base)) return;
      this.sending = true;
      try {
        const answer = await notesService.updateNote(
          this.item.id,
          this.request(draft),
          this.base.revision ?? undefined,
        );
        this.landed(draft, answer);
        return;
      } catch (error) {
        const theirs = error instanceof StaleWriteError ? copyOfRecord(error.current) : null;
        if (!theirs) {
          console.error('Failed to update note:', error);
          throw error;
        }
        this.received(theirs);
      } finally {
        this.sending = false;
      }
    }
    if (this.state.conflict) throw new HeldForChoice();
    throw new Error('The note kept changing elsewhere while it was being saved');
  }

  private landed(draft: Draft, answer: unknown) {
    const stored = copyOfRecord(answer);
    this.update({ base: stored ?? { ...this.base, ...draft, revision: null }, edited: JUST_NOW });
    const revision = stored?.revision ?? undefined;
    const item = { ...this.item, ...draft, collection: this.base.collection, revision, date: JUST_NOW };
    for (const listener of [...this.savedListeners]) listener(item);
  }

  private read(revision: number) {
    this.heard = Math.max(this.heard, revision);
    this.reading ??= this.readHeard().finally(() => (this.reading = null));
  }

  private async readHeard() {
    while (this.heard) {
      // The answer to a save under way may already be the change heard of: this window's own.
      await this.queue.idle();
      const wanted = this.heard;
      this.heard = 0;
      if (wanted !== Infinity && !isNewer({ revision: wanted }, this.base)) continue;
      try {
        const theirs = copyOfRecord(await notesService.getNote(this.item.id));
        if (theirs) this.received(theirs);
      } catch (error) {
        // The next change or the next save finds the newer copy again.
        console.error('Failed to read the changed note:', error);
      }
    }
  }

  /** A copy of the note from the service, newer or not than the base. */
  private received(theirs: ServiceCopy) {
    if (!isNewer(theirs, this.base)) return;
    const held = this.state.conflict;
    if (held) {
      if (isNewer(theirs, held)) this.update({ conflict: theirs });
      return;
    }
    const mine = this.draft();
    const base = this.base;
    if (readsTheSame(mine, base)) {
      this.body.setText(theirs.content);
      this.update({ base: theirs, title: theirs.title, edited: JUST_NOW });
    } else if (readsTheSame(theirs, base) || readsTheSame(theirs, mine)) {
      // Nothing to choose between: the edits here are saved over the newer revision as usual.
      this.update({ base: theirs });
    } else {
      // What is shown is not what the service holds until a choice is made; a save under way says so itself.
      this.update({ conflict: theirs, saveState: this.sending ? this.state.saveState : 'failed' });
      if (!this.seen) this.choose('both');
    }
  }

  private update(changes: Partial<DocumentState>) {
    this.state = { ...this.state, ...changes };
    for (const listener of [...this.listeners]) listener();
  }
}
