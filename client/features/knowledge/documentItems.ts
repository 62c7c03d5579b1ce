// From the service's documents to what the library shows: the view record, its labels, the
// filter, the summary figures and the bodies the dialogs send.
import {
  categories,
  type CategoryId,
  type CreateDocumentRequest,
  type Document,
  type DocumentForm,
  type DocumentItem,
  type DocumentSummary,
  type ReadDocumentItem,
  type UpdateDocumentRequest,
} from './knowledgeRecords';

const DAY_MS = 86_400_000;

// Made once: a formatter per call costs about a millisecond, a second for a list of thousands.
const creationDay = new Intl.DateTimeFormat('en-US', { month: 'short', day: 'numeric', year: 'numeric' });
const localDay = new Intl.DateTimeFormat();

/** Formats each calendar day once: a library's documents share few days among thousands of times. */
function dayFormatter(format: Intl.DateTimeFormat): (time: Date) => string {
  const written = new Map<number, string>();
  return (time) => {
    const day = time.getFullYear() * 512 + time.getMonth() * 32 + time.getDate();
    let text = written.get(day);
    if (text === undefined) {
      text = format.format(time);
      written.set(day, text);
    }
    return text;
  };
}
const creationDayText = dayFormatter(creationDay);
const localDayText = dayFormatter(localDay);

const glyphs: Record<string, string> = {
  markdown: 'description',
  text: 'note',
  pdf: 'picture_as_pdf',
  url: 'link',
  code: 'code',
};

export const glyphOf = (type: string): string => (Object.hasOwn(glyphs, type) ? glyphs[type] : 'description');

/** Characters / 1024, halves up: 511 characters are 0 KB, 512 are 1 KB. */
export const sizeLabel = (content: string): string => lengthLabel(content.length);

const lengthLabel = (characters: number): string => `${Math.floor((characters + 512) / 1024)} KB`;

function readTime(text: string | undefined): Date | null {
  if (!text) return null;
  const time = new Date(text);
  return Number.isNaN(time.getTime()) ? null : time;
}

/**
 * Whole days since the change: "Today" within 24 hours. A time ahead of this clock (another
 * machine's clock running fast) is "Today" too, never a negative count.
 */
export function relativeLabel(updatedAt: string | undefined, now: Date): string {
  const time = readTime(updatedAt);
  if (!time) return 'Unknown date';
  const days = Math.max(0, Math.floor((now.getTime() - time.getTime()) / DAY_MS));
  if (days === 0) return 'Today';
  if (days === 1) return '1 day ago';
  if (days < 7) return `${days} days ago`;
  if (days < 30) return `${Math.floor(days / 7)} weeks ago`;
  return localDayText(time);
}

function dateLabel(createdAt: string | undefined): string {
  const time = readTime(createdAt);
  if (!time) return 'Unknown date';
  return creationDayText(time);
}

/** Everything but the text, from a document or its summary alike. */
function itemOf(document: Omit<Document, 'content'>, contentLength: number, now: Date): DocumentItem {
  const type = String(document.type);
  return {
    id: document.id,
    title: document.title,
    type: type.charAt(0).toUpperCase() + type.slice(1),
    category: document.category || 'General',
    date: dateLabel(document.created_at),
    icon: glyphOf(type),
    author: document.author || 'Unknown',
    size: lengthLabel(contentLength),
    tags: Array.isArray(document.tags) ? document.tags : [],
    lastModified: relativeLabel(document.updated_at, now),
    views: document.views || 0,
    revision: document.revision,
  };
}

export function toDocumentItem(document: Document, now: Date): ReadDocumentItem {
  return { ...itemOf(document, document.content.length, now), content: document.content };
}

/** The listing as view records; anything but an array of documents with a type and a content fails whole. */
export function toDocumentItems(answer: unknown, now: Date): ReadDocumentItem[] {
  return listOf(answer).map((entry: unknown) => {
    const document = entry as Partial<Document> | null;
    if (typeof document?.type !== 'string' || typeof document.content !== 'string') {
      throw new Error('A document has no type or no content');
    }
    return toDocumentItem(document as Document, now);
  });
}

/** The listing without texts as view records, held to the same rules: a type and a text's length each. */
export function toSummaryItems(answer: unknown, now: Date): DocumentItem[] {
  return listOf(answer).map((entry: unknown) => {
    const summary = entry as Partial<DocumentSummary> | null;
    if (typeof summary?.type !== 'string' || typeof summary.content_length !== 'number') {
      throw new Error('A document has no type or no content');
    }
    return itemOf(summary as DocumentSummary, summary.content_length, now);
  });
}

function listOf(answer: unknown): unknown[] {
  if (!Array.isArray(answer)) throw new Error('The document list is not a list');
  return answer;
}

/** An item with its title and tags lower-cased once, so that a keystroke only compares. */
export interface SearchEntry {
  item: DocumentItem;
  title: string;
  tags: string[];
}

export const searchEntries = (items: DocumentItem[]): SearchEntry[] =>
  items.map((item) => ({ item, title: item.title.toLowerCase(), tags: item.tags.map((tag) => tag.toLowerCase()) }));

/** Title or a tag containing the search as typed, in any case; the category exactly, unless "all". */
export function filterDocuments(entries: SearchEntry[], search: string, category: CategoryId): DocumentItem[] {
  const needle = search.toLowerCase();
  const shown: DocumentItem[] = [];
  for (const { item, title, tags } of entries) {
    if (category !== 'all' && item.category !== category) continue;
    if (title.includes(needle) || tags.some((tag) => tag.includes(needle))) shown.push(item);
  }
  return shown;
}

export interface LibraryFigures {
  total: number;
  views: number;
  contributors: number;
  updatedToday: number;
}

export function libraryFigures(items: DocumentItem[]): LibraryFigures {
  return {
    total: items.length,
    views: items.reduce((sum, item) => sum + item.views, 0),
    contributors: new Set(items.map((item) => item.author)).size,
    updatedToday: items.filter((item) => item.lastModified === 'Today').length,
  };
}

export function countInCategory(items: DocumentItem[], category: CategoryId): number {
  return category === 'all' ? items.length : items.filter((item) => item.category === category).length;
}

/** What the library shows above its grid: the tiles' figures and each filter's count. */
export interface LibraryOverview {
  figures: LibraryFigures;
  counts: Record<CategoryId, number>;
}

export const libraryOverview = (items: DocumentItem[]): LibraryOverview => ({
  figures: libraryFigures(items),
  counts: Object.fromEntries(categories.map(({ id }) => [id, countInCategory(items, id)])) as Record<
    CategoryId,
    number
  >,
});

/** The tags line split at every comma, each name trimmed, empty ones dropped. */
export const splitTags = (line: string): string[] =>
  line
    .split(',')
    .map((tag) => tag.trim())
    .filter((tag) => tag !== '');

export function createRequest(form: DocumentForm): CreateDocumentRequest {
  return {
    title: form.title,
    content: form.content,
    type: form.type,
    category: form.category,
    author: 'User',
    tags: splitTags(form.tags),
    file_size: sizeLabel(form.content),
  };
}

/** An edit keeps the author; every field of the form is sent. */
export function updateRequest(form: DocumentForm): UpdateDocumentRequest {
  const { title, content, type, category, tags, file_size } = createRequest(form);
  return { title, content, type, category, tags, file_size };
}

/** The edit dialog's fields, filled in from the shown document. */
export function formOf(item: ReadDocumentItem): DocumentForm {
  return {
    title: item.title,
    content: item.content,
    type: item.type.toLowerCase(),
    category: item.category,
    tags: item.tags.join(', '),
  };
}
