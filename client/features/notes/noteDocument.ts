// The open note as one document: its text and title, the service's copy they were started from (the
// base), the saves that move that base on, the changes made on other devices, and the user's choice
// when both sides changed it or the note was deleted elsewhere. The editor draws from its state and
// calls its methods.
import type { ChangeEvent } from '../../core/changes';
import { StaleWriteError } from '../../core/staleWrite';
import { NoteBody } from './noteBody';
import { createdNoteItem, JUST_NOW, updateBody } from './noteItems';
import { joinCleanly, mergeTexts, mergeTitles } from './noteMerge';
import type { NoteItem } from './noteRecords';
import { createSaveQueue, type SaveQueue, type SaveState } from './saveQueue';
import { notesService } from './notesService';
import { copyOfItem, copyOfRecord, isNewer, readsTheSame, type ServiceCopy } from './serviceCopy';

export type ConflictChoice = 'both' | 'mine' | 'theirs';

/**
 * What became of a note deleted elsewhere: 'ask' while this window holds text the service never got
 * and the user has not said what to do with it; 'gone' when nothing here was lost; 'discarded' once
 * the user let the text go.
 */
export type Deletion = 'ask' | 'gone' | 'discarded';

export type DocumentState = {
  title: string;
  /** The service's copy the text was started from: its revision, and the merge base of a collision. */
  base: ServiceCopy;
  saveState: SaveState;
  /** The copy saved on another device while this one had unsaved edits; null when there is none. */
  conflict: ServiceCopy | null;
  /** When the note was last changed, as the header shows it. */
  edited: string;
  /** Null while the note exists on the service. */
  deleted: Deletion | null;
};

type Draft = { title: string; content: string };

/** Takes the place of a save while the user has not yet chosen which version to keep. */
class HeldForChoice extends Error {
  constructor() {
    super('The save waits for the user to choose what to keep');
  }
}

export class NoteDocument {
  readonly body: NoteBody;
  /** The note opened, or the new one its text was kept as after it was deleted elsewhere. */
  private item: NoteItem;
  private state: DocumentState;
  private readonly listeners = new Set<() => void>();
  /** Each save sends the text as it is when its turn comes: a newer one replaces the waiting one anyway. */
  private readonly queue: SaveQueue<void>;
  private sending = false;
  /** The newest revision heard of from the stream and not yet read; 0 for none, Infinity for any. */
  private heard = 0;
  private reading: Promise<void> | null = null;
  /** The read of the stored copy as the editor opened; saves wait for it, since it may move the base on. */
  private opening: Promise<void> | null = null;
  private keeping: Promise<boolean> | null = null;
  private readonly savedListeners = new Set<(item: NoteItem) => void>();
  /** Whether someone is there to choose when the versions collide or the note is deleted elsewhere. */
  private seen = true;
  private closed = false;

  constructor(item: NoteItem) {
    this.item = item;
    this.body = new NoteBody(item.content);
    this.state = {
      title: item.title,
      base: copyOfItem(item),
      saveState: 'saved',
      conflict: null,
      edited: item.date,
      deleted: null,
    };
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

  /** The note the document is on. */
  note(): NoteItem {
    return this.item;
  }

  /**
   * The editor shows the note: its stored copy is read, since the library's may be older than the
   * service's when it changed elsewhere just before. Once only; resolves when the copy is taken in.
   */
  open(): Promise<void> {
    this.opening ??= this.takeStored(true);
    return this.opening;
  }

  /**
   * Calls `listener` with the item the service holds after each save of this window lands, and with
   * the new note its text was kept as.
   */
  onSaved(listener: (item: NoteItem) => void): () => void {
    this.savedListeners.add(listener);
    return () => this.savedListeners.delete(listener);
  }

  setTitle(title: string) {
    this.update({ title });
  }

  /** Whether the user is asked what to keep: the versions collided, or the note was deleted elsewhere. */
  waitsForChoice(): boolean {
    return this.state.conflict !== null || this.state.deleted === 'ask';
  }

  /** Whether the service may not hold what is shown: a save under way or failed, or a choice waiting. */
  unsaved(): boolean {
    return this.state.saveState !== 'saved' || this.waitsForChoice();
  }

  /** Saves what is shown, after any save under way; nothing goes out while a choice is waiting. */
  save(): Promise<void> {
    if (this.closed || this.state.conflict || this.state.deleted) return Promise.resolve();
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
    if (this.waitsForChoice()) return false;
    if (this.state.deleted) return true;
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

  /**
   * The editor is on screen (true) or gone (false). Nobody is left to choose once it has gone: a
   * collision keeps both versions, and the text of a note deleted elsewhere is kept as a new note.
   */
  setSeen(seen: boolean) {
    this.seen = seen;
    if (seen) return;
    if (this.state.conflict) this.choose('both');
    if (this.state.deleted === 'ask') void this.keepAsNew();
  }

  /** A change told by the stream: a newer copy of this note is read, after any save under way lands. */
  remoteChanged(event: ChangeEvent) {
    if (event.kind === 'resync') return this.read(Infinity);
    if (event.kind !== 'note' || event.id !== this.item.id) return;
    if (event.op === 'deleted') this.deletedElsewhere();
    else if (isNewer({ revision: event.revision }, this.base)) this.read(event.revision);
  }

  /**
   * The note was deleted elsewhere and the user keeps this window's title and text as a new note,
   * which the document goes on with; false when it could not be made, and the choice still waits.
   */
  keepAsNew(): Promise<boolean> {
    if (this.state.deleted !== 'ask') return Promise.resolve(false);
    this.keeping ??= this.create().finally(() => (this.keeping = null));
    return this.keeping;
  }

  /** The note was deleted elsewhere and the user lets this window's text go with it. */
  discard() {
    if (this.state.deleted === 'ask' && !this.keeping) this.update({ deleted: 'discarded' });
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

  /**
   * Brings back an earlier version. What was typed is saved first, so the service keeps it as a
   * version of its own before the restore replaces it. A note changed elsewhere meanwhile is taken
   * in and restored over once more: the service keeps that text as a version too. Resolves once the
   * restored text is shown; throws, with nothing here changed, when the restore could not be made.
   */
  async restoreVersion(versionId: string): Promise<void> {
    await this.opening;
    await this.save();
    if (this.unsaved()) throw new Error('Your latest changes are not saved, so nothing was restored. Save them first.');
    for (let attempt = 0; ; attempt += 1) {
      try {
        const answer = await notesService.restoreVersion(this.item.id, versionId, this.base.revision ?? undefined);
        const restored = copyOfRecord(answer);
        if (!restored) throw new Error('The service did not answer with the restored note');
        // Typed meanwhile, against every expectation: the collision is shown, as for any save.
        this.received(restored);
        this.tellSaved({ title: restored.title, content: restored.content }, restored.revision ?? undefined);
        return;
      } catch (error) {
        const theirs = error instanceof StaleWriteError ? copyOfRecord(error.current) : null;
        if (!theirs || attempt > 0) throw error;
        this.received(theirs);
        if (this.unsaved()) throw error;
      }
    }
  }

  private draft(): Draft {
    return { title: this.state.title, content: this.body.text() };
  }

  private request(draft: Draft) {
    return updateBody({ ...this.item, ...draft, collection: this.base.collection });
  }

  private async send(): Promise<void> {
    await this.opening;
    // A second try when a refusal only told of a change that leaves the text as it was.
    for (let attempt = 0; attempt < 2; attempt += 1) {
      if (this.waitsForChoice()) throw new HeldForChoice();
      const draft = this.draft();
      if (this.state.deleted || readsTheSame(draft, this.base)) return;
      const id = this.item.id;
      this.sending = true;
      try {
        const answer = await notesService.updateNote(id, this.request(draft), this.base.revision ?? undefined);
        this.landed(draft, answer);
        return;
      } catch (error) {
        // Kept as a new note meanwhile: the next try saves to that one.
        if (id === this.item.id) await this.refused(error);
      } finally {
        this.sending = false;
      }
    }
    if (this.waitsForChoice()) throw new HeldForChoice();
    throw new Error('The note kept changing elsewhere while it was being saved');
  }

  /** Takes in what a refused save tells of the stored note; throws when it leaves nothing to try again. */
  private async refused(error: unknown) {
    if (error instanceof StaleWriteError) {
      const theirs = copyOfRecord(error.current);
      if (theirs) return this.received(theirs);
    } else {
      // A 404 may not mean the note is gone (a collection deleted elsewhere answers so too), and
      // another failure may hide a newer copy: the note itself says which.
      const stored = await this.readStored();
      if (stored === 'deleted') return this.deletedElsewhere();
      if (stored && isNewer(stored, this.base)) return this.received(stored);
    }
    console.error('Failed to update note:', error);
    throw error;
  }

  private landed(draft: Draft, answer: unknown) {
    const stored = copyOfRecord(answer);
    this.update({ base: stored ?? { ...this.base, ...draft, revision: null }, edited: JUST_NOW });
    // Deleted elsewhere after this save reached the service: the library is not to show it again.
    if (this.state.deleted) return;
    this.tellSaved(draft, stored?.revision ?? undefined);
  }

  /** The library lists what the service now holds of the note. */
  private tellSaved(draft: Draft, revision: number | undefined) {
    const item = { ...this.item, ...draft, collection: this.base.collection, revision, date: JUST_NOW };
    for (const listener of [...this.savedListeners]) listener(item);
  }

  /** The note is gone from the service: text it never got is not dropped without the user's word. */
  private deletedElsewhere() {
    if (this.closed || this.state.deleted) return;
    if (!this.sending && readsTheSame(this.draft(), this.base)) {
      this.update({ deleted: 'gone', conflict: null });
      return;
    }
    this.update({ deleted: 'ask', conflict: null, saveState: this.sending ? this.state.saveState : 'failed' });
    if (!this.seen) void this.keepAsNew();
  }

  private async create(): Promise<boolean> {
    // A save under way finds the note gone and says so first; the new note then holds what it carried.
    await this.queue.idle();
    const draft = this.draft();
    try {
      const created = await notesService.createNote({
        ...this.request(draft),
        is_pinned: this.item.type === 'Pinned',
      });
      this.item = createdNoteItem(created);
      const base = copyOfRecord(created) ?? { ...draft, revision: null, collection: this.item.collection };
      this.update({ base, deleted: null, saveState: 'saved', edited: JUST_NOW });
      for (const listener of [...this.savedListeners]) listener(this.item);
      void this.save();
      return true;
    } catch (error) {
      console.error('Failed to keep the deleted note as a new one:', error);
      return false;
    }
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
      await this.takeStored(false);
    }
  }

  /** Reads the stored note and takes in what it tells: a newer copy, or that the note is gone. */
  private async takeStored(joinable: boolean) {
    const stored = await this.readStored();
    if (stored === 'deleted') this.deletedElsewhere();
    else if (stored) this.received(stored, joinable);
  }

  /** The note as the service holds it; null when that could not be learnt. */
  private async readStored(): Promise<ServiceCopy | 'deleted' | null> {
    const id = this.item.id;
    try {
      const found = await notesService.findNote(id);
      // The answer is about a note the document has left for a new one.
      if (id !== this.item.id) return null;
      return found === null ? 'deleted' : copyOfRecord(found);
    } catch (error) {
      // The next change or the next save reads it again.
      console.error('Failed to read the note:', error);
      return null;
    }
  }

  /**
   * A copy of the note from the service, newer or not than the base. A `joinable` one was read as the
   * editor opened: what was typed before it came was typed on an older copy without knowing of the
   * newer one, so lines that do not collide are joined without asking.
   */
  private received(theirs: ServiceCopy, joinable = false) {
    if (this.state.deleted || !isNewer(theirs, this.base)) return;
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
      const joined = joinable ? joinCleanly(base, mine, theirs) : null;
      if (joined) {
        // The edits here stay unsaved, now on the newer copy: the next save names its revision.
        this.body.setText(joined.content);
        this.update({ base: theirs, title: joined.title, edited: JUST_NOW });
        return;
      }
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
