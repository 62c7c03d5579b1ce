// The library's first listing, begun as "/knowledge" is entered, beside the screen's code.
import { earlyRequest } from '../../core/earlyRequest';
import { knowledgeService } from './knowledgeService';

export const libraryRequest = earlyRequest(knowledgeService.getSummaries);
